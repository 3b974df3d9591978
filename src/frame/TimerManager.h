// Keyed countdowns advanced once per physics step; a second countdown under a key already present is ignored.
#pragma once

#include "platform/framework/FrameworkComponent.h"

namespace Korvani::Plinthra {

class TimerManager : public Framework::FrameworkComponent {
public:
    // Adds the one-second day countdown.
    void OnInit();
    // Forgets every countdown.
    void Close();

    int lastDay = -1;
};

} // namespace Korvani::Plinthra
