// What the board tells the level screen: the level started, the shooter's bubbles, the skills' charge,
// collections, combos and extra scores, the warnings and the level's end.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"

#include <string>

namespace Korvani::Plinthra {

// A level starts again on the same screen: the level screen rebuilds the board and the shooter.
class StartGameEventArgs : public Framework::GameEventArgsOf<StartGameEventArgs> {
public:
    void Clear() override {}
};

// A +2 (`add`) or -2 bubble was popped at `pos`: the shots-left counter shows the change.
class GameFormBallNumChangeEventArgs : public Framework::GameEventArgsOf<GameFormBallNumChangeEventArgs> {
public:
    bool add = false;
    Engine::Vec3 pos{};
    void Clear() override {
        add = false;
        pos = {};
    }
};

// One charge for the skill of colour `color` (1 fire, 2 flash, 3 ice, 4 wind).
class GameFormChargeSkillEventArgs : public Framework::GameEventArgsOf<GameFormChargeSkillEventArgs> {
public:
    int color = -1;
    void Clear() override { color = -1; }
};

// An animal bubble was freed at `pos` (world position): the level screen flies it to the goal.
class GameFormCollectAnimalEventArgs : public Framework::GameEventArgsOf<GameFormCollectAnimalEventArgs> {
public:
    Engine::Vec3 pos{};
    void Clear() override { pos = {}; }
};

// A bubble carrying a star was removed at `pos`: the level screen flies the star to the goal counter.
class GameFormCollectStarEventArgs : public Framework::GameEventArgsOf<GameFormCollectStarEventArgs> {
public:
    Engine::Vec3 pos{};
    void Clear() override { pos = {}; }
};

// An empty-skill bubble was popped: every skill bar empties.
class GameFormEmptyAllSkillsEventArgs : public Framework::GameEventArgsOf<GameFormEmptyAllSkillsEventArgs> {
public:
    void Clear() override {}
};

// The skill of colour `color` becomes full at once.
class GameFormFillSkillEventArgs : public Framework::GameEventArgsOf<GameFormFillSkillEventArgs> {
public:
    int color = -1;
    void Clear() override { color = -1; }
};

// The level was won or lost.
class GameFormGameEndEventArgs : public Framework::GameEventArgsOf<GameFormGameEndEventArgs> {
public:
    void Clear() override {}
};

// The shot has settled: the level screen may scroll the board, then lowers the mask.
class GameFormMoveBubbleEventArgs : public Framework::GameEventArgsOf<GameFormMoveBubbleEventArgs> {
public:
    void Clear() override {}
};

// The player bought the continue after a loss.
class GameFormPurchaseContinueEventArgs : public Framework::GameEventArgsOf<GameFormPurchaseContinueEventArgs> {
public:
    void Clear() override {}
};

// The shots left changed; `warn` asks for the few-shots warning.
class GameFormSetBallNumEventArgs : public Framework::GameEventArgsOf<GameFormSetBallNumEventArgs> {
public:
    bool warn = false;
    void Clear() override { warn = false; }
};

// A reward shot has left: the level screen brings the next bubble to the launcher.
class GameFormShootLaunchBubbleEventArgs : public Framework::GameEventArgsOf<GameFormShootLaunchBubbleEventArgs> {
public:
    void Clear() override {}
};

// The combo reached 3 or more: the level screen shows it.
class GameFormShowComboEventArgs : public Framework::GameEventArgsOf<GameFormShowComboEventArgs> {
public:
    void Clear() override {}
};

// A death bubble was hit or popped at `pos`.
class GameFormShowDeathEventArgs : public Framework::GameEventArgsOf<GameFormShowDeathEventArgs> {
public:
    Engine::Vec3 pos{};
    void Clear() override { pos = {}; }
};

// A match bonus of `score` shown at `pos` after `delayTM` seconds.
class GameFormShowExtraScoreEventArgs : public Framework::GameEventArgsOf<GameFormShowExtraScoreEventArgs> {
public:
    int score = 0;
    Engine::Vec3 pos{};
    float delayTM = 0.0f;
    void Clear() override {
        score = 0;
        pos = {};
        delayTM = 0.0f;
    }
};

// The dragon egg goes off: the level screen shows the phoenix.
class GameFormShowPhoenixEventArgs : public Framework::GameEventArgsOf<GameFormShowPhoenixEventArgs> {
public:
    void Clear() override {}
};

// The shooter's colours were brought in line with the board: the level screen redraws the ready slot, in the
// ready bubble's colour or, when that is 0 or less, in `color` (-1 hides the glow).
class GameFormUpdateReadyBubbleEventArgs : public Framework::GameEventArgsOf<GameFormUpdateReadyBubbleEventArgs> {
public:
    int color = 0;
    void Clear() override { color = 0; }
};

// A large clearing earned a praise word ("Cool", "Great" or "Amazing"): the level screen shows it.
class GameFormShowMultiRemoveWordEventArgs : public Framework::GameEventArgsOf<GameFormShowMultiRemoveWordEventArgs> {
public:
    std::string word;
    void Clear() override { word.clear(); }
};

// Few shots are left (ten, then five): the level screen shows its warning.
class GameFormWarnLeftEventArgs : public Framework::GameEventArgsOf<GameFormWarnLeftEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
