// Starts the super-streak event once the player is past its start level, with its notice; ends when the
// notice closes.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class SuperStreakStartFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
