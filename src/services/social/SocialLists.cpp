#include "services/social/SocialLists.h"

#include "forms/AssetKeyLoadHelper.h"
#include "frame/DebugUtils.h"
#include "frame/datatable/AssetUtility.h"
#include "platform/assets/Asset.h"
#include "platform/ui/RectTransform.h"

namespace Korvani::Plinthra::SocialLists {

std::shared_ptr<const Engine::Template> LoadTemplate(const char* name) {
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(
        AssetKeyLoadHelper::LoadRoleModel(AssetUtility::GetUIFormAsset(name)));
    return asset ? Engine::Template::Parse(asset->text(), name) : nullptr;
}

void LogMissing(const std::string& missing) {
    DebugUtils::LogError(DebugType::UI, missing);
}

void Place(Engine::GameObject* made, int index, float pitch) {
    if (auto* rect = made->GetComponent<Engine::RectTransform>()) {
        rect->SetAnchoredPosition({0.0f, -pitch * static_cast<float>(index)});
    }
    made->SetActive(true);
}

} // namespace Korvani::Plinthra::SocialLists
