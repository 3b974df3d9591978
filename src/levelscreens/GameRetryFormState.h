// Shows the retry dialog and ends when it closes.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class GameRetryFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
