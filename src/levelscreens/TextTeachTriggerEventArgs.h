// A text tutorial looks for its target: `trigger` is a kind and a number joined by "_" ("2_1003" a booster
// button, "3_..." the skill bubbles).
#pragma once

#include "platform/framework/GameEvent.h"

#include <string>

namespace Korvani::Plinthra {

class TextTeachTriggerEventArgs : public Framework::GameEventArgsOf<TextTeachTriggerEventArgs> {
public:
    std::string trigger;
    void Clear() override { trigger.clear(); }
};

} // namespace Korvani::Plinthra
