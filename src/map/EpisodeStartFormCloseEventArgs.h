// The episode-start dialog has closed.
#pragma once

#include "platform/framework/GameEvent.h"

class EpisodeStartFormCloseEventArgs : public Framework::GameEventArgsOf<EpisodeStartFormCloseEventArgs> {
public:
    void Clear() override {}
};
