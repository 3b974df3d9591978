// Holds the input mask while the map shows its achievement refresh.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class MainRefreshAchievementState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;

private:
    bool maskShown = false;
};

} // namespace Korvani::Plinthra
