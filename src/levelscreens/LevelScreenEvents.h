// What the level screen and its dialogs announce: a dialog closed, the opening moves and start boosters,
// the tutorials' steps, a booster's three-colour shot.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"

#include <string>

// The booster unlock dialog has closed.
class BoosterUnlockFormCloseEventArgs : public Framework::GameEventArgsOf<BoosterUnlockFormCloseEventArgs> {
public:
    void Clear() override {}
};

// The level-entry dialog has closed.
class EnterFormCloseEventArgs : public Framework::GameEventArgsOf<EnterFormCloseEventArgs> {
public:
    void Clear() override {}
};

// The level screen has moved the opening bubbles into place.
class GameFormInitBubbleMoveEventArgs : public Framework::GameEventArgsOf<GameFormInitBubbleMoveEventArgs> {
public:
    void Clear() override {}
};

// The level screen has applied the chosen start boosters.
class GameFormProcessStartBoostersEndEventArgs
    : public Framework::GameEventArgsOf<GameFormProcessStartBoostersEndEventArgs> {
public:
    void Clear() override {}
};

// Asks the level screen to apply the chosen start boosters.
class GameFormProcessStartBoostersEventArgs : public Framework::GameEventArgsOf<GameFormProcessStartBoostersEventArgs> {
public:
    void Clear() override {}
};

// The level's quit dialog has closed.
class GameQuitCloseEventArgs : public Framework::GameEventArgsOf<GameQuitCloseEventArgs> {
public:
    void Clear() override {}
};

// The retry dialog has closed.
class GameRetryFormCloseEventArgs : public Framework::GameEventArgsOf<GameRetryFormCloseEventArgs> {
public:
    void Clear() override {}
};

// The picture tutorial has closed.
class GraphTeachFormCloseEventArgs : public Framework::GameEventArgsOf<GraphTeachFormCloseEventArgs> {
public:
    void Clear() override {}
};

// The how-is-the-game-going prompt has closed.
class HavingFunFormCloseEventArgs : public Framework::GameEventArgsOf<HavingFunFormCloseEventArgs> {
public:
    void Clear() override {}
};

// The level's goal dialog has closed.
class TargetFormCloseEventArgs : public Framework::GameEventArgsOf<TargetFormCloseEventArgs> {
public:
    void Clear() override {}
};

// A text tutorial has ended.
class TextTeachEndEventArgs : public Framework::GameEventArgsOf<TextTeachEndEventArgs> {
public:
    void Clear() override {}
};

namespace Korvani::Plinthra {

// A rewarded video granted `num` extra shots during the level.
class GameFormAddBallAdEventArgs : public Framework::GameEventArgsOf<GameFormAddBallAdEventArgs> {
public:
    int num = 0;
    void Clear() override {}
};

// The three-balls booster was used: the level screen shows a second waiting bubble.
class GameFormChangeToThreeBallEventArgs : public Framework::GameEventArgsOf<GameFormChangeToThreeBallEventArgs> {
public:
    void Clear() override {}
};

// The answer of a text tutorial's target: where the tutorial points (world position).
class TextTeachPosEventArgs : public Framework::GameEventArgsOf<TextTeachPosEventArgs> {
public:
    Engine::Vec3 pos{};
    void Clear() override { pos = {}; }
};

// A text tutorial looks for its target: `trigger` is a kind and a number joined by "_" ("2_1003" a booster
// button, "3_..." the skill bubbles).
class TextTeachTriggerEventArgs : public Framework::GameEventArgsOf<TextTeachTriggerEventArgs> {
public:
    std::string trigger;
    void Clear() override { trigger.clear(); }
};

} // namespace Korvani::Plinthra
