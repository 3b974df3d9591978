// The level screen's settings arch: a button that opens and folds it, the music and sound switches in it,
// and the back key's quit dialog while the level screen is up.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace Engine {
class Image;
}

namespace Korvani::Plinthra {

class GameSettingWidget : public Engine::Behaviour {
public:
    // Finds its parts ("Btn", "Arch", "Arch/Music", "Arch/Sound") and binds the buttons.
    void Awake() override;
    void OnDestroy() override { m_events.Clear(); }

    // From the screen's opening to its closing: hears the back key, starts folded.
    void Listen(bool on);
    void OnCLickBack();
    void OnClickMusic();
    void OnClickSound();
    void OnClickSetting();
    // Greys the switches that are off in the save.
    void RefreshIcons();

    [[nodiscard]] Engine::GameObject* Arch() const { return m_arch.Get(); }
    [[nodiscard]] Engine::GameObject* MusicButton() const { return m_music.Get(); }
    [[nodiscard]] Engine::GameObject* SoundButton() const { return m_sound.Get(); }
    [[nodiscard]] Engine::GameObject* SettingButton() const { return m_button.Get(); }
    [[nodiscard]] bool QuitShown() const;

private:
    Engine::WeakRef<Engine::GameObject> m_button;
    Engine::WeakRef<Engine::GameObject> m_arch;
    Engine::WeakRef<Engine::GameObject> m_music;
    Engine::WeakRef<Engine::GameObject> m_sound;
    Framework::EventSubscriptions m_events;
    bool m_quitShown = false;
};

} // namespace Korvani::Plinthra
