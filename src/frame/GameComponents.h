// The game's own components on the entry object, looked up by GameEntry like the framework's.
#pragma once

#include "platform/framework/FrameworkComponent.h"

namespace Korvani::Plinthra {

// Built-in data the start scene carries; nothing reads it.
class BuiltinDataComponent : public Framework::FrameworkComponent {};

// The player's music and sound switches as the running game sees them; the save keeps the stored values.
class LGlobalDataComponent : public Framework::FrameworkComponent {
public:
    void Start() override;

    [[nodiscard]] bool OpenMusic() const noexcept { return openMusic; }
    [[nodiscard]] bool OpenAudio() const noexcept { return openAudio; }
    [[nodiscard]] bool IsInited() const noexcept { return isInited; }

    // The settings buttons: flip the switch and write it into the save.
    void ChangeMusicSetting();
    void ChangeAudioSetting();
    // Set the switch for this run only, leaving the save alone.
    void ChangeMusicSetting(bool value) noexcept { openMusic = value; }
    void ChangeAudioSetting(bool value) noexcept { openAudio = value; }

    void Init() noexcept { isInited = true; }

private:
    bool isInited = false;
    bool openMusic = true;
    bool openAudio = true;
};

} // namespace Korvani::Plinthra
