// The timed super-streak event for players past its start level: its status recomputed from the save's
// times at every map refresh, the end of a running event within a second of its length, and the wins
// counted on first clears. Lives across scene loads.
#pragma once

#include "frame/SceneSingleton.h"

#include <cstdint>

namespace Korvani::Plinthra {

enum class SuperStreakState : std::int32_t {
    NoStreak = 0,         // no event, or cooling down
    StartSuperStreak = 1, // an event has just started; its notice is still to be shown
    InSuperStreak = 2,    // an event runs and the player has been told
};

class SuperStreakManager : public SceneSingleton<SuperStreakManager> {
public:
    void InitSuperStreak();
    // A first clear: one more win while an event runs.
    void UpdateSuperStreakReward();
    void StartNewSuperStreak();
    void StopSuperStreak();
    // False only while no event was ever started.
    [[nodiscard]] bool FirstStreakTriggered() const;
    // A cool-down of three or four days, in seconds.
    [[nodiscard]] static std::int32_t GetRandomCDTime();
    // Seconds left of the running event, on the 32-bit convention of the save's times; never more than the
    // event's length, so a clock set back cannot lengthen it.
    [[nodiscard]] static std::int32_t Remaining(std::int64_t startTM, std::int64_t now);

    [[nodiscard]] SuperStreakState Status() const noexcept { return static_cast<SuperStreakState>(streakStatus); }
    void Status(SuperStreakState value) noexcept { streakStatus = static_cast<int>(value); }

    void Update() override;

    // The status as its number (0, 1, 2); not saved.
    int streakStatus = 0;

protected:
    void OnCreated() override;

private:
    float deltaTime = 1.0f;
};

} // namespace Korvani::Plinthra
