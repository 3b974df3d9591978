// Shows the level-entry dialog for the level row it carries and ends when it closes.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class EnterFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
