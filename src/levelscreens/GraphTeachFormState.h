// Shows a level's picture tutorial the first time the level starts, and ends when it closes.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class GraphTeachFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
