// The one blocking load by key that the game's code uses for its own assets (templates, sprites, level
// files). A key the catalogue lacks is one line in the engine's error log and a null result.
#pragma once

#include "frame/SceneSingleton.h"
#include "platform/assets/Asset.h"

#include <memory>
#include <string_view>

namespace Korvani::Plinthra {

class AddressableManager : public SceneSingleton<AddressableManager> {
public:
    // Null when the key is unknown, the asset could not be loaded, or it is not a T.
    template <class T = Engine::Asset> [[nodiscard]] static std::shared_ptr<T> LoadSys(std::string_view key) {
        return std::dynamic_pointer_cast<T>(LoadSysAsset(key));
    }
    [[nodiscard]] static std::shared_ptr<Engine::Asset> LoadSysAsset(std::string_view key);
};

} // namespace Korvani::Plinthra
