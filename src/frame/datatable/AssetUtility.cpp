/*
 * Builds asset paths by joining a fixed folder, the given name and an extension. Names go in
 * unchanged and nothing checks that the asset exists.
 */
#include "frame/datatable/AssetUtility.h"

#include "platform/assets/Asset.h"

namespace Korvani::Plinthra {

// The folder is given without a closing slash, which is added here: folder "A" and name "B" give
// "Assets/Plinthra/DataTables/A/B.bytes". An empty folder adds no slash.
std::string AssetUtility::GetDataTableAsset(std::string_view assetName, bool fromBytes, std::string_view folder) {
    std::string path = "Assets/Plinthra/DataTables/";
    if (!folder.empty()) {
        path.append(folder).append("/");
    }
    path.append(assetName).append(fromBytes ? ".bytes" : ".txt");
    return path;
}

std::string AssetUtility::GetMusicAsset(std::string_view assetName) {
    return "Assets/Plinthra/Audio/Music/" + std::string(assetName) + ".mp3";
}

std::string AssetUtility::GetUISoundAsset(std::string_view assetName) {
    return "Assets/Plinthra/Audio/UISound/" + std::string(assetName) + ".mp3";
}

std::string AssetUtility::GetUIFormAsset(std::string_view assetName) {
    return "Assets/Plinthra/UI/UIForms/" + std::string(assetName) + std::string(Engine::kTemplateFileExtension);
}

std::string AssetUtility::GetCommonUIAsset(std::string_view assetName) {
    return "Assets/Plinthra/UI/Common/" + std::string(assetName) + std::string(Engine::kTemplateFileExtension);
}

} // namespace Korvani::Plinthra
