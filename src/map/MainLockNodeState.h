// Waits until the episode-start dialog of a newly opened map section has closed.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class MainLockNodeState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
