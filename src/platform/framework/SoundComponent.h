// The framework's sound groups (mute, volume) and the sounds played in them. Silent when no audio device
// is open.
#pragma once

#include "platform/framework/FrameworkComponent.h"

#include <filesystem>
#include <map>
#include <string>

namespace Engine {
class Audio;
}

namespace Framework {

struct SoundGroup {
    std::string name;
    bool mute = false;
    float volume = 1.0f;
    bool avoidBeingReplacedBySamePriority = false;
};

struct PlaySoundParams {
    bool loop = false;
    float volumeInSoundGroup = 1.0f;
    int priority = 0;
};

class SoundComponent : public FrameworkComponent {
public:
    SoundComponent();
    [[nodiscard]] bool HasSoundGroup(const std::string& name) const { return m_groups.contains(name); }
    SoundGroup* GetSoundGroup(const std::string& name);
    SoundGroup& AddSoundGroup(const std::string& name);
    void SetMute(const std::string& group, bool mute);
    void SetVolume(const std::string& group, float volume);

    // Plays a file in a group; returns a serial id, or -1 when the group is unknown or the sound cannot play.
    int PlaySound(const std::filesystem::path& file, const std::string& group, const PlaySoundParams& params = {});
    void StopAllSounds(const std::string& group);

    static void SetAudio(Engine::Audio* audio) noexcept;

private:
    void ApplyGroup(const SoundGroup& group);
    std::map<std::string, SoundGroup> m_groups;
    std::map<std::string, std::vector<int>> m_playing;
};

} // namespace Framework
