// The project paths of the framework's assets: data tables, music, interface sounds and templates.
#pragma once

#include <string>
#include <string_view>

namespace Korvani::Plinthra {

class AssetUtility {
public:
    // "Assets/Plinthra/DataTables/{folder/}{name}.bytes", or ".txt" when not from bytes.
    [[nodiscard]] static std::string GetDataTableAsset(std::string_view assetName, bool fromBytes,
                                                       std::string_view folder = {});
    [[nodiscard]] static std::string GetMusicAsset(std::string_view assetName);
    [[nodiscard]] static std::string GetUISoundAsset(std::string_view assetName);
    [[nodiscard]] static std::string GetUIFormAsset(std::string_view assetName);
    [[nodiscard]] static std::string GetCommonUIAsset(std::string_view assetName);
};

} // namespace Korvani::Plinthra
