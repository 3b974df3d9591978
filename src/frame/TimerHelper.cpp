#include "frame/TimerHelper.h"

#include "platform/core/Time.h"
#include "platform/core/WallClock.h"

namespace Korvani::Plinthra {

void TimerHelper::Init() {
    gameObject()->DontDestroyOnLoad();
}

void TimerHelper::OnInit() {
    _serverTimeReceivedMillis = Engine::WallClock::NowUnixMillis();
    _serverTimeReceivedAt = Engine::Time::unscaledTime();
}

} // namespace Korvani::Plinthra
