// The settings panel inside the settings dialog: links or unlinks the player's Google, social-network and
// Apple accounts and switches music and sound. The Apple button stays hidden on this platform.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Korvani::Plinthra {

class SettingPanel : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "SettingPanel";

    // A new settings dialog from its template under `parent`; null when the template is missing.
    static SettingPanel* Create(Engine::GameObject* parent);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClickGoogle();
    void OnClickFaceBook();
    void OnClickApple();
    void LogoutAccount();
    void OnClickMusic();
    void OnClickSound();
    // Shows which account is linked, on the three account buttons.
    void RefreshAccountButtons();
    void RefreshSoundButtons();

    [[nodiscard]] Engine::Button* googleBtn() const noexcept { return m_googleBtn.Get(); }
    [[nodiscard]] Engine::Button* facebookBtn() const noexcept { return m_facebookBtn.Get(); }
    [[nodiscard]] Engine::Button* appleBtn() const noexcept { return m_appleBtn.Get(); }
    [[nodiscard]] Engine::Button* musicBtn() const noexcept { return m_musicBtn.Get(); }
    [[nodiscard]] Engine::Button* soundBtn() const noexcept { return m_soundBtn.Get(); }
    [[nodiscard]] Engine::GameObject* googleLinked() const noexcept { return m_googleLinked.Get(); }
    [[nodiscard]] Engine::GameObject* facebookLinked() const noexcept { return m_facebookLinked.Get(); }
    [[nodiscard]] Engine::GameObject* musicOff() const noexcept { return m_musicOff.Get(); }
    [[nodiscard]] Engine::GameObject* soundOff() const noexcept { return m_soundOff.Get(); }

private:
    void Bind();

    bool m_bound = false;
    Framework::EventSubscriptions m_subscriptions;
    Engine::WeakRef<Engine::Button> m_googleBtn;
    Engine::WeakRef<Engine::Button> m_facebookBtn;
    Engine::WeakRef<Engine::Button> m_appleBtn;
    Engine::WeakRef<Engine::Button> m_musicBtn;
    Engine::WeakRef<Engine::Button> m_soundBtn;
    Engine::WeakRef<Engine::GameObject> m_googleLinked;
    Engine::WeakRef<Engine::GameObject> m_facebookLinked;
    Engine::WeakRef<Engine::GameObject> m_musicOff;
    Engine::WeakRef<Engine::GameObject> m_soundOff;
};

} // namespace Korvani::Plinthra
