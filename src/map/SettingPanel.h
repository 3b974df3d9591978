// The settings panel inside the settings dialog: links or unlinks the player's Google, social-network and
// Apple accounts, switches music, sound and notifications, writes to the support address and quits. The
// Apple button stays hidden on this platform.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"

namespace Engine {
class Button;
class GameObject;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class SettingPanel : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "SettingPanel";
    static constexpr int kNotificationText = 100195;
    static constexpr int kContactText = 100203;
    static constexpr int kLinkGoogleText = 100201;
    static constexpr int kLogOutText = 100211;
    static constexpr int kConnectText = 100250;
    static constexpr int kQuitText = 100036;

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
    void OnClickNotification();
    void OnClickQuit();
    void OnClickContact();
    // Redraws every switch and account button from the save.
    void Refresh();
    // Shows which account is linked, on the three account buttons.
    void RefreshAccountButtons();
    void RefreshSoundButtons();

    [[nodiscard]] Engine::Button* googleBtn() const noexcept { return m_googleBtn.Get(); }
    [[nodiscard]] Engine::Button* facebookBtn() const noexcept { return m_facebookBtn.Get(); }
    [[nodiscard]] Engine::Button* appleBtn() const noexcept { return m_appleBtn.Get(); }
    [[nodiscard]] Engine::Button* musicBtn() const noexcept { return m_musicBtn.Get(); }
    [[nodiscard]] Engine::Button* soundBtn() const noexcept { return m_soundBtn.Get(); }
    [[nodiscard]] Engine::Button* notificationBtn() const noexcept { return m_notificationBtn.Get(); }
    [[nodiscard]] Engine::Button* quitBtn() const noexcept { return m_quitBtn.Get(); }
    [[nodiscard]] Engine::Button* contactBtn() const noexcept { return m_contactBtn.Get(); }
    [[nodiscard]] Engine::GameObject* notificationCheck() const noexcept { return m_notificationCheck.Get(); }
    [[nodiscard]] Engine::Label* facebookText() const noexcept { return m_facebookText.Get(); }
    [[nodiscard]] Engine::Label* googleText() const noexcept { return m_googleText.Get(); }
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
    Engine::WeakRef<Engine::Button> m_notificationBtn;
    Engine::WeakRef<Engine::Button> m_quitBtn;
    Engine::WeakRef<Engine::Button> m_contactBtn;
    Engine::WeakRef<Engine::GameObject> m_notificationCheck;
    Engine::WeakRef<Engine::GameObject> m_facebookReward;
    Engine::WeakRef<Engine::Label> m_facebookText;
    Engine::WeakRef<Engine::Label> m_googleText;
};

} // namespace Korvani::Plinthra
