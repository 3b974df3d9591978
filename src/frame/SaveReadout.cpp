#include "frame/SaveReadout.h"

namespace Korvani::Plinthra::SaveReadout {

// The player save (UserDataManager) is not part of the game yet; these become reads of it when it is.
bool Available() {
    return false;
}

std::optional<int> Level() {
    return std::nullopt;
}

std::optional<std::string> Uid() {
    return std::nullopt;
}

} // namespace Korvani::Plinthra::SaveReadout
