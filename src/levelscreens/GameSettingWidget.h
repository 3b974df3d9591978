// The level screen's settings arch: a button that unfolds and folds it, the music, sound and quit buttons in
// it, a catcher behind it that folds it, and the back key's quit dialog while the level screen is up.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

#include <memory>

namespace Engine {
class Animator;
struct UiMaterial;
} // namespace Engine

namespace Korvani::Plinthra {

class GameSettingWidget : public Engine::Behaviour {
public:
    // Finds its parts ("BgBtn", "Btn", "Arch" and its "Music", "Sound" and "Quit").
    void Awake() override;
    void OnDestroy() override { m_events.Clear(); }

    // Every opening of the level screen: folded, icons as the save has them, buttons bound, the quit dialog's
    // close and the back key heard until OnClose.
    void Init();
    void OnClose();
    void OnCLickBack();
    void OnClickMusic();
    void OnClickSound();
    void OnClickSetting();
    void OnClickQuit();
    void HideSettingArch();
    // Greys the switches that are off in the save.
    void RefreshIcons();

    [[nodiscard]] Engine::GameObject* Arch() const { return m_arch.Get(); }
    [[nodiscard]] Engine::GameObject* MusicButton() const { return m_music.Get(); }
    [[nodiscard]] Engine::GameObject* SoundButton() const { return m_sound.Get(); }
    [[nodiscard]] Engine::GameObject* QuitButton() const { return m_quit.Get(); }
    [[nodiscard]] Engine::GameObject* BgButton() const { return m_bgBtn.Get(); }
    [[nodiscard]] Engine::GameObject* SettingButton() const { return m_button.Get(); }
    [[nodiscard]] bool Shown() const noexcept { return m_show; }
    [[nodiscard]] bool QuitShown() const noexcept { return m_showQuitForm; }

private:
    void ShowSettingArch();
    void OpenQuit();

    Engine::WeakRef<Engine::GameObject> m_bgBtn;
    Engine::WeakRef<Engine::GameObject> m_button;
    Engine::WeakRef<Engine::GameObject> m_arch;
    Engine::WeakRef<Engine::GameObject> m_music;
    Engine::WeakRef<Engine::GameObject> m_sound;
    Engine::WeakRef<Engine::GameObject> m_quit;
    std::shared_ptr<const Engine::UiMaterial> m_grayMaterial;
    Framework::EventSubscriptions m_events;
    bool m_show = false;
    bool m_showQuitForm = false;
};

} // namespace Korvani::Plinthra
