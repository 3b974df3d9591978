// The game's own components on the entry object, looked up by GameEntry like the framework's.
#pragma once

#include "platform/framework/FrameworkComponent.h"

namespace Korvani::Plinthra {

// Built-in data the start scene carries; nothing reads it.
class BuiltinDataComponent : public Framework::FrameworkComponent {};

// The player's music and sound switches as the running game sees them; the save keeps the stored values.
class LGlobalDataComponent : public Framework::FrameworkComponent {
public:
    bool musicOn = true;
    bool soundOn = true;
};

} // namespace Korvani::Plinthra
