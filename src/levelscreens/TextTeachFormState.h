// Shows the level's next unseen text tutorial (user data true: the one for the first full skill) and ends
// when the tutorial does.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class TextTeachFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
