#include "frame/SaveReadout.h"

#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra::SaveReadout {
namespace {
// A report must not load or make a save of its own, so only the one already held is read.
std::shared_ptr<UserData> Held() {
    const UserDataManager* manager = UserDataManager::Existing();
    return manager != nullptr ? manager->HeldUserData() : nullptr;
}
} // namespace

bool Available() {
    return Held() != nullptr;
}

std::optional<int> Level() {
    if (auto save = Held()) {
        return save->Level();
    }
    return std::nullopt;
}

std::optional<std::string> Uid() {
    if (auto save = Held()) {
        return save->Uid();
    }
    return std::nullopt;
}

} // namespace Korvani::Plinthra::SaveReadout
