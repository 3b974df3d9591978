// A large clearing earned a praise word ("Cool", "Great" or "Amazing"): the level screen shows it.
#pragma once

#include "platform/framework/GameEvent.h"

#include <string>

namespace Korvani::Plinthra {

class GameFormShowMultiRemoveWordEventArgs : public Framework::GameEventArgsOf<GameFormShowMultiRemoveWordEventArgs> {
public:
    std::string word;
    void Clear() override { word.clear(); }
};

} // namespace Korvani::Plinthra
