// Shows the super-streak progress after a level while the event runs; ends when the dialog closes.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class SuperStreakFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
