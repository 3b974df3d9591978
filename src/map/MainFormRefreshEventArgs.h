// The level map rebuilds itself from the save; level forms that hear it go back to the map.
#pragma once

#include "platform/framework/GameEvent.h"

class MainFormRefreshEventArgs : public Framework::GameEventArgsOf<MainFormRefreshEventArgs> {
public:
    void Clear() override {}
};
