// Now and then offers a retried level a start booster for a rewarded video; when it ends, touch comes on
// for the board.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class WatchVideoFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
