#include "platform/sdk/LaterFrame.h"

#include "platform/core/Time.h"
#include "platform/timer/Timers.h"

#include <algorithm>
#include <cstdint>

namespace Engine {
namespace {
// Timers made while the timers fire wait for the next frame, so a not-yet-due action re-posts itself.
void PostUntil(std::function<void()> action, std::int64_t dueFrame) {
    (void)Timers::After(
        0,
        [action = std::move(action), dueFrame]() mutable {
            if (Time::frameCount() < dueFrame) {
                PostUntil(std::move(action), dueFrame);
                return;
            }
            action();
        },
        true);
}
} // namespace

void LaterFrame::Post(std::function<void()> action, int frames) {
    PostUntil(std::move(action), Time::frameCount() + std::max(1, frames));
}

} // namespace Engine
