// What the common services announce: the language changed, the version check's outcome, the back key on a
// root screen, and the developer panel's commands to the map.
#pragma once

#include "platform/framework/GameEvent.h"

// The developer panel set the save's level: the map refreshes its level buttons and moves the marker.
class MainFormRefreshUserPosGMEventArgs : public Framework::GameEventArgsOf<MainFormRefreshUserPosGMEventArgs> {
public:
    void Clear() override {}
};

// The developer panel shows or hides one section of the map's level buttons.
class MainFormSetLevelActivityEventArgs : public Framework::GameEventArgsOf<MainFormSetLevelActivityEventArgs> {
public:
    int level = 0;
    bool show = false;
    void Clear() override {
        level = 0;
        show = false;
    }
};

namespace Korvani::Plinthra {

// Announces that the current language was set. Carries nothing.
class ChangLanguageEventArgs : public Framework::GameEventArgsOf<ChangLanguageEventArgs> {
public:
    void Clear() override {}
};

// The version check's outcome: whether the update is forced, and whether an update prompt was opened.
class CheckForceUpdateEventArgs : public Framework::GameEventArgsOf<CheckForceUpdateEventArgs> {
public:
    bool ForceUpdate = false;
    bool UpdateForm = false;

    static CheckForceUpdateEventArgs* Create(bool forceUpdate, bool updateForm) {
        auto* e = Acquire();
        e->ForceUpdate = forceUpdate;
        e->UpdateForm = updateForm;
        return e;
    }
    void Clear() override {
        ForceUpdate = false;
        UpdateForm = false;
    }
};

// The back key on a root screen (map, level screen, story): the screen decides what "back" means.
class BackFormEventArgs : public Framework::GameEventArgsOf<BackFormEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
