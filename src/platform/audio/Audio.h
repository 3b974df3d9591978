// Sounds and music for the whole session on SDL2_mixer. When no audio device opens, a silent backend answers
// every call the same way, so the game never checks which one it has.
#pragma once

#include <filesystem>
#include <memory>

namespace Engine {

struct AudioOptions {
    bool forceNull = false; // silent backend without trying the device (tests, --mute)
    int frequency = 44100;
    int chunkSize = 1024; // sample frames per mix; smaller answers faster, costs more wake-ups
    int channels = 16;    // sounds that can play at once
};

class Audio {
public:
    using SoundId = int;
    static constexpr SoundId kNoSound = -1;

    // Never fails: without a device (or with forceNull) it is the silent backend, after one log line.
    [[nodiscard]] static std::unique_ptr<Audio> Create(const AudioOptions& options = {});
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    [[nodiscard]] bool IsNull() const noexcept;

    // volume 0..1. The file is decoded once and kept. kNoSound when silent, unreadable or all channels busy.
    SoundId PlaySound(const std::filesystem::path& file, float volume, bool loop = false);
    // Ids of sounds that already ended are ignored, even when their channel plays something else now.
    void StopSound(SoundId id);
    void SetSoundVolume(SoundId id, float volume);
    [[nodiscard]] bool IsSoundPlaying(SoundId id) const;
    void StopAllSounds();

    // Playing the file that already plays only changes its volume.
    void PlayMusic(const std::filesystem::path& file, float volume, bool loop = true);
    void StopMusic();
    void SetMusicVolume(float volume);
    [[nodiscard]] bool IsMusicPlaying() const;

private:
    struct Device;
    explicit Audio(std::unique_ptr<Device> device);

    std::unique_ptr<Device> m_device; // null: silent
};

} // namespace Engine
