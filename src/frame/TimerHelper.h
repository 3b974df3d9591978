// The server-synchronised clock: the game server's UTC time carried forward by the engine's real-time
// counter, with the device clock until the first answer.
#pragma once

#include "frame/SceneSingleton.h"

#include <cstdint>

namespace Korvani::Plinthra {

class TimerHelper : public SceneSingleton<TimerHelper> {
public:
    void Init() override;
    // Stamps the clock with the device time now.
    void OnInit();

private:
    std::int64_t _serverTimeReceivedMillis = 0;
    double _serverTimeReceivedAt = 0;
};

} // namespace Korvani::Plinthra
