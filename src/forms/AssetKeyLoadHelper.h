// Loads a template by key (the form base's tap-outside close button, among others).
#pragma once

#include "platform/assets/Asset.h"

#include <memory>
#include <string_view>

namespace Korvani::Plinthra {

class AssetKeyLoadHelper {
public:
    // The template under the key, or null (a missing key is logged by the blocking load).
    [[nodiscard]] static std::shared_ptr<Engine::Asset> LoadRoleModel(std::string_view key);
};

} // namespace Korvani::Plinthra
