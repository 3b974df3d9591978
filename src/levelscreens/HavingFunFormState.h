// After a first play of a level that asks for it, asks how the game is going; ends when the prompt closes.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class HavingFunFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
