// Shows the level's goal dialog and ends when it closes.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class TargetFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
