/*
 * Prepares the UI component in one pass: the helper factory, the groups, the record of the root
 * canvas, then the input mask. A null component ends it before anything is made.
 */
#include "forms/UIFormSetup.h"

#include "forms/AssetKeyLoadHelper.h"
#include "forms/FormGroupHelper.h"
#include "forms/UIFormInstances.h"
#include "frame/DebugUtils.h"
#include "platform/assets/Asset.h"
#include "platform/framework/UIComponent.h"
#include "platform/templates/Template.h"

namespace Korvani::Plinthra {

void UIFormSetup::Install(Framework::UIComponent* ui) {
    if (ui == nullptr) {
        return;
    }
    // Set before the groups are added, so the factory is in place for each of them.
    ui->SetGroupHelperFactory([](Engine::GameObject& object) -> Framework::IUIGroupHelper* {
        return object.AddComponent<FormGroupHelper>();
    });
    for (const auto& [name, depth] : kUIGroups) {
        ui->AddUIGroup(std::string(name), depth);
    }
    if (Engine::GameObject* root = ui->InstanceRoot()) {
        auto* instances = root->AddComponent<UIFormInstances>();
        instances->UICanvas = root->GetComponent<Engine::Canvas>();
    }
    // The mask starts in the start scene and moves under the "Dialog" group once the groups are up.
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(AssetKeyLoadHelper::LoadRoleModel("MaskForm"));
    // A missing asset, one that is not text and a template that does not parse all end in the same
    // error below; the groups stay set up.
    auto mask = asset ? Engine::Template::Parse(asset->text(), "MaskForm") : nullptr;
    if (!mask) {
        DebugUtils::LogError(DebugType::UI, "no input mask template \"MaskForm\"");
        return;
    }
    mask->Instantiate(nullptr);
}

} // namespace Korvani::Plinthra
