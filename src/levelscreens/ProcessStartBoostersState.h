// Asks the level screen to apply the chosen start boosters and waits until it has.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class ProcessStartBoostersState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
