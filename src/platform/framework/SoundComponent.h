// The framework's sound groups (mute, volume) and the sounds played in them, mixed by Engine::Audio. Every
// accepted request gets a serial id, also on the silent backend, so callers never check which one runs.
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
    float fadeInSeconds = 0.0f;
    float spatialBlend = 0.0f; // 0: plain 2D; the mixer has no positional sound
};

// A sound the component still tracks: playing, fading out, or a loop the silent backend holds for it.
struct PlayingSound {
    int serialId = 0;
    std::string group;
    std::filesystem::path file;
    PlaySoundParams params;
    int audioId = -1;       // the mixer's id; -1 when nothing audible plays
    float fade = 1.0f;      // fade factor 0..1 on top of the group and sound volumes
    float fadeSpeed = 0.0f; // per second; > 0 fading in, < 0 fading out
    bool stopping = false;  // removed when the fade-out reaches 0
};

class SoundComponent : public FrameworkComponent {
public:
    SoundComponent();
    [[nodiscard]] bool HasSoundGroup(const std::string& name) const { return m_groups.contains(name); }
    SoundGroup* GetSoundGroup(const std::string& name);
    SoundGroup& AddSoundGroup(const std::string& name);
    void SetMute(const std::string& group, bool mute);
    void SetVolume(const std::string& group, float volume);

    // Plays a file in a group; a serial id from 1 on, or -1 when the group is unknown.
    int PlaySound(const std::filesystem::path& file, const std::string& group, const PlaySoundParams& params = {});
    // Stops at once, or fades out first; false when the id is not tracked.
    bool StopSound(int serialId, float fadeOutSeconds = 0.0f);
    void StopAllSounds(const std::string& group);
    [[nodiscard]] const PlayingSound* GetPlayingSound(int serialId) const;
    // What the mixer is told for this sound: group mute and volume, sound volume, fade.
    [[nodiscard]] float EffectiveVolume(const PlayingSound& sound) const;

    void Update() override;
    void OnDestroy() override;

    // Tests hand in their own mixer; otherwise the running engine's is used.
    static void SetAudio(Engine::Audio* audio) noexcept;

private:
    [[nodiscard]] static Engine::Audio* Mixer();
    void ApplyGroup(const SoundGroup& group);
    void Apply(const PlayingSound& sound);
    void Release(PlayingSound& sound);

    std::map<std::string, SoundGroup> m_groups;
    std::map<int, PlayingSound> m_playing;
    int m_nextSerialId = 1;
};

} // namespace Framework
