// What the map screen, its dialogs and its managers announce: a dialog closed, the map's refresh steps, a
// booster bought, the lives changed.
#pragma once

#include "platform/framework/GameEvent.h"

// The episode-start dialog has closed.
class EpisodeStartFormCloseEventArgs : public Framework::GameEventArgsOf<EpisodeStartFormCloseEventArgs> {
public:
    void Clear() override {}
};

// The lottery has closed.
class LotteryFormCloseEventArgs : public Framework::GameEventArgsOf<LotteryFormCloseEventArgs> {
public:
    void Clear() override {}
};

// The lottery's spins left today, or whether one can be had, changed.
class RefreshLotteryNumEventArgs : public Framework::GameEventArgsOf<RefreshLotteryNumEventArgs> {
public:
    void Clear() override {}
};

// Asks the map to refresh its achievement display from the save.
class MainFormRefreshAchievementEventArgs : public Framework::GameEventArgsOf<MainFormRefreshAchievementEventArgs> {
public:
    void Clear() override {}
};

// The map has finished moving the player marker.
class MainFormRefreshUserPosEndEventArgs : public Framework::GameEventArgsOf<MainFormRefreshUserPosEndEventArgs> {
public:
    void Clear() override {}
};

// Asks the map to move the player marker to the level of the save.
class MainFormRefreshUserPosEventArgs : public Framework::GameEventArgsOf<MainFormRefreshUserPosEventArgs> {
public:
    void Clear() override {}
};

// The map has finished showing its achievement refresh.
class MainFormShowAchievementEndEventArgs : public Framework::GameEventArgsOf<MainFormShowAchievementEndEventArgs> {
public:
    void Clear() override {}
};

// The super-streak progress dialog has closed.
class SuperStreakFormCloseEventArgs : public Framework::GameEventArgsOf<SuperStreakFormCloseEventArgs> {
public:
    void Clear() override {}
};

// The super-streak start notice has closed.
class SuperStreakStartFormCloseEventArgs : public Framework::GameEventArgsOf<SuperStreakStartFormCloseEventArgs> {
public:
    void Clear() override {}
};

namespace Korvani::Plinthra {

// An achievement of `group` was claimed; its row in the list moves on.
class AchievementRefreshEventArgs : public Framework::GameEventArgsOf<AchievementRefreshEventArgs> {
public:
    int group = 0;
    void Clear() override {}
};

// A booster was bought in the booster shop: `configId` is its booster id.
class BuyBoosterEventArgs : public Framework::GameEventArgsOf<BuyBoosterEventArgs> {
public:
    int configId = 0;
    void Clear() override { configId = 0; }
};

// The player dismissed the optional update prompt; the version check goes on.
class ForceUpdateFormCloseEventArgs : public Framework::GameEventArgsOf<ForceUpdateFormCloseEventArgs> {
public:
    void Clear() override {}
};

// The player's lives changed; open life counters refresh.
class UpdateLifeEventArgs : public Framework::GameEventArgsOf<UpdateLifeEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
