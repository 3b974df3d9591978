// The version check's outcome: whether the update is forced, and whether an update prompt was opened.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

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

} // namespace Korvani::Plinthra
