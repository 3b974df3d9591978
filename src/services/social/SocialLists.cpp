/*
 * Loads list templates, stacks rows by index and sizes the scrolled content around them. Place
 * works per row as it is added, while FitContent belongs after the last one, when the row count is
 * known.
 */
#include "services/social/SocialLists.h"

#include "forms/AssetKeyLoadHelper.h"
#include "frame/DebugUtils.h"
#include "frame/datatable/AssetUtility.h"
#include "platform/assets/Asset.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace Korvani::Plinthra::SocialLists {

std::shared_ptr<const Engine::Template> LoadTemplate(const char* name) {
    // The cast gives null both for a missing asset and for one that is not text, so either case
    // returns null without parsing.
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(
        AssetKeyLoadHelper::LoadRoleModel(AssetUtility::GetUIFormAsset(name)));
    return asset ? Engine::Template::Parse(asset->text(), name) : nullptr;
}

void LogMissing(const std::string& missing) {
    DebugUtils::LogError(DebugType::UI, missing);
}

void Place(Engine::GameObject* made, int index, float pitch) {
    if (auto* rect = made->GetComponent<Engine::RectTransform>()) {
        // Down is negative y: index 2 with a pitch of 96 lands at -192.
        rect->SetAnchoredPosition({0.0f, -pitch * static_cast<float>(index)});
    }
    made->SetActive(true);
}

void FitContent(Engine::GameObject* content, std::size_t rows, float pitch) {
    auto* area = content != nullptr ? content->GetComponent<Engine::RectTransform>() : nullptr;
    if (area == nullptr) {
        return;
    }
    const float height = pitch * static_cast<float>(rows);
    area->SetSizeDelta({area->sizeDelta().x, height});
    const Engine::RectTransform* view = area->parentRect();
    // The part of the list that does not fit the view is the furthest it may scroll. Ten rows of
    // 104 in a view 600 high hide 440, so a scroll of 500 is pulled back to 440; a list that fits
    // goes back to 0.
    const float hidden = std::max(height - (view != nullptr ? view->size().y : 0.0f), 0.0f);
    area->SetAnchoredY(std::clamp(area->anchoredPosition().y, 0.0f, hidden));
    if (auto* scroll = content->parent() != nullptr ? content->parent()->GetComponent<Engine::ScrollView>() : nullptr) {
        scroll->StopMovement();
    }
}

} // namespace Korvani::Plinthra::SocialLists
