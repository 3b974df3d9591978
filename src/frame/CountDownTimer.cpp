/*
 * Runs one countdown by subtracting the game time that passed since its previous advance. The end
 * is handled on the advance after the time reaches zero, so Action_Fix reports 0 first and
 * Action_End follows on a later frame.
 */
#include "frame/CountDownTimer.h"

#include "frame/TimerManager.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Korvani::Plinthra {
namespace {
float GameTime() {
    return static_cast<float>(Engine::Time::time());
}
int Frame() {
    return static_cast<int>(Engine::Time::frameCount());
}
} // namespace

// A negative length becomes 0. currentTime copies Duration, which works because Duration is
// declared before it. Recording the current frame here puts the first advance on a later frame.
CountDownTimer::CountDownTimer(TimerManager& manager, std::string key_, float seconds,
                               std::function<void(float)> actionFix, std::function<void()> actionEnd, bool autoCycle,
                               bool autoStart)
    : IsAutoCycle(autoCycle), IsStoped(!autoStart), Duration(seconds > 0 ? seconds : 0), lastTime(GameTime()),
      lastUpdateFrame(Frame()), currentTime(Duration), Action_Fix(std::move(actionFix)),
      Action_End(std::move(actionEnd)), key(std::move(key_)), m_manager(&manager) {}

float CountDownTimer::UpdateCurrentTime() {
    if (IsStoped || lastUpdateFrame == Frame()) {
        return currentTime;
    }
    // With 1 second and steps of 0.6, the time goes 0.4, then -0.2 (returned as 0), and the next
    // advance lands here. A cycling countdown restarts from the full Duration, without carrying
    // over the -0.2.
    if (currentTime <= 0) {
        if (IsAutoCycle) {
            lastTime = GameTime();
            lastUpdateFrame = Frame();
            currentTime = Duration;
            IsStoped = false;
        } else {
            // Before the callback, so that it may add a new countdown under the same key.
            m_manager->RemoveCountDownTimer(key);
        }
        if (Action_End) {
            // The manager may have dropped this countdown; keep the callback alive through the call.
            auto end = Action_End;
            end();
        }
    } else {
        currentTime -= GameTime() - lastTime;
        if (Action_Fix) {
            Action_Fix(std::max(currentTime, 0.0f));
        }
        lastTime = GameTime();
        lastUpdateFrame = Frame();
    }
    return std::max(currentTime, 0.0f);
}

} // namespace Korvani::Plinthra
