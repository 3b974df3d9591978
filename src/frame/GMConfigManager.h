// The developer panel's manager on the start scene: makes the hidden panel on demand (after the pass code,
// or when the framework's debugger window opens), and tells the save upload, the analytics handlers and the
// level screen whether the panel is open. While it is open nothing is uploaded or reported, so test data
// does not reach the services; once it is closed both work again.
#pragma once

#include "platform/framework/ResourceManager.h"
#include "platform/scene/Behaviour.h"

#include <memory>
#include <string>

class GMConfigManager : public Engine::Behaviour {
public:
    static constexpr const char* kPanelName = "GM";

    // The one manager, set when its object is created.
    static inline GMConfigManager* instance = nullptr;

    [[nodiscard]] bool IsGmOpen() const noexcept { return isGmOpen; }
    // The panel reports here when it is enabled and disabled.
    void SetGmOpen(bool open) noexcept { isGmOpen = open; }
    // True while a manager exists and its panel is open.
    [[nodiscard]] static bool IsOpen() noexcept { return instance != nullptr && instance->isGmOpen; }

    // Shows the panel, making it on first use. False when its template cannot be loaded.
    bool CreateGM();
    [[nodiscard]] Engine::GameObject* Panel() const noexcept { return _gmUI.Get(); }

    // The panel's asset path ("Assets/Plinthra/UI/Common/GM" with the template extension).
    [[nodiscard]] static std::string PanelAsset();
    // Whether `code` is the configured pass code: the whole text, exact and case-sensitive.
    [[nodiscard]] static bool CheckPassCode(const std::string& code);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::GameObject* MakePanel(const std::shared_ptr<Engine::Asset>& asset);

    bool init = false;
    std::shared_ptr<const Framework::LoadAssetCallbacks> m_LoadAssetCallbacks;
    Engine::WeakRef<Engine::GameObject> _gmUI;
    bool isGmOpen = false;
};
