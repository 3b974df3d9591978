// The developer panel shows or hides one section of the map's level buttons.
#pragma once

#include "platform/framework/GameEvent.h"

class MainFormSetLevelActivityEventArgs : public Framework::GameEventArgsOf<MainFormSetLevelActivityEventArgs> {
public:
    int level = 0;
    bool show = false;
    void Clear() override {
        level = 0;
        show = false;
    }
};
