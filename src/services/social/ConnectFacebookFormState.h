// Now and then invites a player without a linked social account to connect one; ends when the prompt's
// road is over.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class ConnectFacebookFormState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;

    // Once a run is enough; tests start new runs.
    static void ResetShownThisRun() noexcept { shownThisRun = false; }

private:
    static inline bool shownThisRun = false;
};

} // namespace Korvani::Plinthra
