/*
 * Passes a key to the asset system and logs only the invalid-key status; other failures show just
 * in the returned pointer.
 */
#include "forms/AddressableManager.h"

#include "frame/DebugUtils.h"
#include "platform/assets/Assets.h"

namespace Korvani::Plinthra {

std::shared_ptr<Engine::Asset> AddressableManager::LoadSysAsset(std::string_view key) {
    Engine::AssetLoadResult result = Engine::Assets::Load(key);
    if (result.status == Engine::AssetStatus::InvalidKey) {
        DebugUtils::Error("Assets", result.error);
    }
    return result.asset;
}

} // namespace Korvani::Plinthra
