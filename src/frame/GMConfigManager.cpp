/*
 * Owns the developer panel and makes it by one of two routes. Update loads it in the background
 * once the debugger window is active, and CreateGM loads it at once or shows the existing one.
 * Both end in MakePanel, and _gmUI records the result so that the routes share a single panel.
 */
#include "frame/GMConfigManager.h"

#include "forms/AddressableManager.h"
#include "forms/AddressableResourceComponent.h"
#include "frame/DebugUtils.h"
#include "frame/GMUI.h"
#include "frame/GameEntry.h"
#include "frame/GameSettings.h"
#include "frame/datatable/AssetUtility.h"
#include "platform/assets/Asset.h"
#include "platform/framework/CoreComponents.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/AtomicFile.h"
#include "platform/templates/Template.h"

using Korvani::Plinthra::GameEntry;

void GMConfigManager::Awake() {
    instance = this;
    gameObject()->DontDestroyOnLoad();
}

void GMConfigManager::OnDestroy() {
    // Another manager may have taken over instance since, and its pointer must survive this one's
    // end.
    if (instance == this) {
        instance = nullptr;
    }
}

std::string GMConfigManager::PanelAsset() {
    return Korvani::Plinthra::AssetUtility::GetCommonUIAsset(kPanelName);
}

bool GMConfigManager::CheckPassCode(const std::string& code) {
    const std::string& wanted = GameSettings::Get().developerPassCode;
    // An empty configured code matches nothing, not even empty input.
    return !wanted.empty() && code == wanted;
}

void GMConfigManager::Update() {
    if (init || GameEntry::Debugger == nullptr || !GameEntry::Debugger->activeWindow) {
        return;
    }
    // Set before the load, so Update tries only once, even if no resource manager is found or the
    // load fails.
    init = true;
    Framework::IResourceManager* resources = Framework::EditorResource::Helper();
    if (resources == nullptr && GameEntry::Base != nullptr) {
        resources = GameEntry::Base->gameObject()->GetComponent<Korvani::Plinthra::AddressableResourceComponent>();
    }
    if (resources == nullptr) {
        return;
    }
    auto callbacks = std::make_shared<Framework::LoadAssetCallbacks>();
    // The load may finish after this manager is gone, hence the weak reference. The _gmUI check
    // covers a panel that CreateGM made in the meantime.
    Engine::WeakRef<GMConfigManager> self = this;
    callbacks->success = [self](const std::string&, std::shared_ptr<Engine::Asset> asset, float, void*) {
        if (GMConfigManager* manager = self.Get(); manager != nullptr && !manager->_gmUI) {
            (void)manager->MakePanel(asset);
        }
    };
    // A failed load leaves the panel unmade; the pass-code route can still make it.
    callbacks->failure = [](const std::string&, Framework::LoadResourceStatus, const std::string&, void*) {};
    m_LoadAssetCallbacks = callbacks;
    resources->LoadAsset(PanelAsset(), nullptr, 0, m_LoadAssetCallbacks, nullptr);
}

bool GMConfigManager::CreateGM() {
    if (Engine::GameObject* panel = _gmUI.Get()) {
        panel->SetActive(true);
        return true;
    }
    return MakePanel(Korvani::Plinthra::AddressableManager::LoadSys(PanelAsset())) != nullptr;
}

Engine::GameObject* GMConfigManager::MakePanel(const std::shared_ptr<Engine::Asset>& asset) {
    // A missing asset and one that is not text both give null here and share the error path below.
    auto text = std::dynamic_pointer_cast<Engine::TextAsset>(asset);
    auto panelTemplate = text ? Engine::Template::Parse(text->text(), kPanelName) : nullptr;
    if (!panelTemplate) {
        DebugUtils::LogError(DebugType::Other, "the developer panel's template cannot be loaded");
        return nullptr;
    }
    // Parented to the manager's own object, which outlives scene changes, so the panel does too.
    Engine::GameObject* panel = panelTemplate->Instantiate(gameObject());
    _gmUI = panel;
    if (auto* ui = panel->GetComponent<Korvani::Plinthra::GMUI>()) {
        ui->Wire();
    }
    panel->SetActive(true);
    return panel;
}
