// The map has finished showing its achievement refresh.
#pragma once

#include "platform/framework/GameEvent.h"

class MainFormShowAchievementEndEventArgs : public Framework::GameEventArgsOf<MainFormShowAchievementEndEventArgs> {
public:
    void Clear() override {}
};
