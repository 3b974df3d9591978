// Shows the unlock dialog of the booster id it carries and ends when the dialog closes.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class BoosterUnlockFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
