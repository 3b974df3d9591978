// Waits until the level screen has moved the opening bubbles into place.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class InitMoveBubblesUpState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
