// Announces that the current language was set. Carries nothing.
#pragma once

#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class ChangLanguageEventArgs : public Framework::GameEventArgsOf<ChangLanguageEventArgs> {
public:
    void Clear() override {}
};

} // namespace Korvani::Plinthra
