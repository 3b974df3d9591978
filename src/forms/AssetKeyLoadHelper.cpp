/*
 * Narrows the load by key to templates: an asset of another kind comes back as null, just as a
 * missing one does.
 */
#include "forms/AssetKeyLoadHelper.h"

#include "forms/AddressableManager.h"

namespace Korvani::Plinthra {

std::shared_ptr<Engine::Asset> AssetKeyLoadHelper::LoadRoleModel(std::string_view key) {
    std::shared_ptr<Engine::Asset> asset = AddressableManager::LoadSys(key);
    return asset && asset->kind() == Engine::AssetKind::Template ? asset : nullptr;
}

} // namespace Korvani::Plinthra
