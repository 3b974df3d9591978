// UI sounds and background music by table row id in the sound groups "UISound" and "Music", and the groups'
// mute and volume, each change stored in the framework's settings.
#pragma once

#include "frame/SoundId.h"

#include <any>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Framework {
class SoundComponent;
}

namespace Korvani::Plinthra {

class SoundExtension {
public:
    enum class SoundGroup { Music = 0, Sound = 1, UISound = 2 };

    // One UI sound that started: its sound-table row, the unscaled time of the run when it started and its
    // volume in the group (0 with the sound switch off).
    struct PlayedUISound {
        int uiSoundId = 0;
        double time = 0.0;
        float volume = 0.0f;
    };
    static constexpr std::size_t kPlayedUISoundsKept = 256;
    [[nodiscard]] static std::string_view GroupName(SoundGroup group) noexcept;

    // Serial id of the sound, 0 when the table or row is missing. Sound switch off: it plays at volume 0.
    static int PlayUISound(Framework::SoundComponent* soundComponent, UISoundId uiSoundId,
                           const std::any& userData = {}, bool loop = false);
    // The same by bare row id, for rows the game does not name.
    static int PlayUISound(Framework::SoundComponent* soundComponent, int uiSoundId, const std::any& userData = {},
                           bool loop = false);
    // Serial id of the new track; nullopt (the current track plays on) when the row is missing.
    static std::optional<int> PlayBGMMusic(Framework::SoundComponent* soundComponent, MusicId musicId);
    static std::optional<int> PlayBGMMusic(Framework::SoundComponent* soundComponent, int musicId);
    static void StopMusic(Framework::SoundComponent* soundComponent);
    // Mutes "Music" when asked to or when the music switch is off.
    static void RefreshBGMMusicMute(Framework::SoundComponent* soundComponent, bool mute);
    static void Mute(Framework::SoundComponent* soundComponent, const std::string& soundGroupName, bool mute);
    static void SetVolume(Framework::SoundComponent* soundComponent, const std::string& soundGroupName, float volume);
    // The same on GameEntry::Sound.
    static void Mute(const std::string& soundGroupName, bool mute);
    static void SetVolume(const std::string& soundGroupName, float volume);

    [[nodiscard]] static std::optional<int> MusicSerialId() noexcept { return s_MusicSerialId; }
    // The UI sounds started in this run, oldest first; only the last kPlayedUISoundsKept are kept.
    [[nodiscard]] static std::deque<PlayedUISound> PlayedUISounds();
    // The file behind an "Assets/Plinthra/Audio/..." path: the catalogue's when it has one, else the sound
    // generated for it (same folder and name, ".wav") in the asset folder.
    [[nodiscard]] static std::filesystem::path ResolveAsset(std::string_view assetPath);

private:
    static inline std::optional<int> s_MusicSerialId;
};

} // namespace Korvani::Plinthra
