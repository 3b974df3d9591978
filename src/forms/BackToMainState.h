// Leaves the level for the map and ends at once.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class BackToMainState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
