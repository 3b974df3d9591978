// One keyed countdown of the TimerManager, advanced at most once per frame on the engine's game time.
#pragma once

#include <functional>
#include <string>

namespace Korvani::Plinthra {

class TimerManager;

// The unit of a countdown's length.
enum class TimerType { Seconds = 0, Minute = 1, Hour = 2, Day = 3 };

// Names of the game's countdown keys.
enum class TimerPlayType { dayTimer = 5 };

class CountDownTimer {
public:
    CountDownTimer(TimerManager& manager, std::string key, float seconds, std::function<void(float)> actionFix,
                   std::function<void()> actionEnd, bool autoCycle, bool autoStart);

    // Advances by the game time since the last advance and returns the time left (0 or more).
    float UpdateCurrentTime();

    bool IsAutoCycle = false;
    bool IsStoped = false;
    float Duration = 0;
    float lastTime = 0;
    int lastUpdateFrame = 0;
    float currentTime = 0;
    std::function<void(float)> Action_Fix;
    std::function<void()> Action_End;
    std::string key;

private:
    TimerManager* m_manager;
};

} // namespace Korvani::Plinthra
