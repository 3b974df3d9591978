// Asks the map to refresh its achievement display from the save.
#pragma once

#include "platform/framework/GameEvent.h"

class MainFormRefreshAchievementEventArgs : public Framework::GameEventArgsOf<MainFormRefreshAchievementEventArgs> {
public:
    void Clear() override {}
};
