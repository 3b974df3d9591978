// The timed super-streak event: on a first clear past its start level, while the event runs, the save's win
// streak grows by one.
#pragma once

#include "frame/Singleton.h"

namespace Korvani::Plinthra {

class SuperStreakManager : public Singleton<SuperStreakManager> {
public:
    void UpdateSuperStreakReward();
    // 0 while the event does not run; the event's clock sets it.
    int streakStatus = 0;

private:
    friend class Singleton<SuperStreakManager>;
    SuperStreakManager() = default;
};

} // namespace Korvani::Plinthra
