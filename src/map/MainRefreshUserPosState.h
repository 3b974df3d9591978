// Asks the map to move the player marker and waits until it has.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class MainRefreshUserPosState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
