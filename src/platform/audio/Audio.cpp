/*
 * Plays sounds and music through SDL_mixer behind an object that may have no device. Create claims
 * a process-wide flag and opens the device with stderr held back; when it cannot open one, the
 * Audio gets a null Device, which the playing methods test for first. Sounds get ids that Device
 * maps to mixer channels, while music has one slot of its own. Decoded sounds stay cached until
 * the Device is destroyed, which also gives the flag back.
 */
#include "platform/audio/Audio.h"

#include "platform/core/Log.h"
#include "platform/render/SdlLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
namespace {

constexpr const char* kCategory = "audio";

// Mix_OpenAudio is process-wide, so only one Audio may hold the device.
std::atomic<bool> g_deviceTaken{false};

struct MixDeleter {
    void operator()(Mix_Chunk* chunk) const noexcept { Mix_FreeChunk(chunk); }
    void operator()(Mix_Music* music) const noexcept { Mix_FreeMusic(music); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, MixDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, MixDeleter>;

// Holds what C libraries print to stderr while the device opens: without a sound card ALSA prints a page of
// its own errors before SDL reports one failure. The held text goes to the log at debug level.
class HeldStderr {
public:
    HeldStderr() {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file != nullptr ? ::dup(STDERR_FILENO) : -1;
        // If any step fails, stderr stays as it was and m_saved ends at -1, so Release() returns
        // an empty text.
        if (m_saved < 0 || ::dup2(::fileno(m_file), STDERR_FILENO) < 0) {
            Restore();
        }
    }
    ~HeldStderr() { (void)Release(); }
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Puts stderr back and returns what was held (once).
    std::string Release() {
        std::string text;
        if (m_saved >= 0) {
            // Order matters: flush into the file while descriptor 2 still points there, then
            // switch back. The file and descriptor 2 share one offset, left at the end of the
            // text, hence the rewind.
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            std::rewind(m_file);
            char buffer[512];
            std::size_t n = 0;
            // Keeps at most 64 KiB: 128 full reads of 512 bytes give 65536, and the next piece is
            // dropped.
            while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0 && text.size() < 64 * 1024) {
                text.append(buffer, n);
            }
        }
        Restore();
        return text;
    }

private:
    // Only closes the handles; pointing descriptor 2 back is done in Release(). Resetting both
    // members makes a second call, such as the one from the destructor, do nothing.
    void Restore() {
        if (m_saved >= 0) {
            ::close(m_saved);
            m_saved = -1;
        }
        if (m_file != nullptr) {
            std::fclose(m_file);
            m_file = nullptr;
        }
    }
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

// With MIX_MAX_VOLUME at 128, 0.5 gives 64, 0.3 gives 38 (from 38.4) and 1.5 is clamped to 128.
int ToMixVolume(float volume) noexcept {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(MIX_MAX_VOLUME)));
}

// Owns the device's open state; closing it stops every channel and the music first.
class OpenMixer {
public:
    OpenMixer() = default;
    ~OpenMixer() {
        if (m_open) {
            Mix_CloseAudio();
        }
    }
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;
    [[nodiscard]] bool Open(const AudioOptions& options) {
        m_open = Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSize) == 0;
        return m_open;
    }
    [[nodiscard]] bool IsOpen() const noexcept { return m_open; }

private:
    bool m_open = false;
};

} // namespace

// Members are destroyed in reverse order, so `open` closes the device before the two leases above
// it go.
struct Audio::Device {
    SdlLease audio;
    SdlLease mixer;
    OpenMixer open;
    std::unordered_map<std::string, ChunkPtr> chunks; // a failed file stays as nullptr: one log line per file
    std::vector<SoundId> channelSound;                // which sound each channel plays
    SoundId nextId = 1;
    MusicPtr music;
    std::string musicFile;

    ~Device() {
        if (open.IsOpen()) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        // Playback is halted first so that nothing still plays from the memory freed here; the
        // device itself closes after this body, with `open`.
        music.reset();
        chunks.clear();
        g_deviceTaken = false;
    }

    Mix_Chunk* Chunk(const std::filesystem::path& file) {
        // Normalising lets two spellings share one entry: "sfx/../hit.wav" and "hit.wav" are
        // decoded once.
        const std::string key = file.lexically_normal().string();
        if (const auto found = chunks.find(key); found != chunks.end()) {
            return found->second.get();
        }
        ChunkPtr chunk(Mix_LoadWAV(file.string().c_str()));
        if (!chunk) {
            Log::Error(kCategory, "sound " + file.string() + " not loaded: " + Mix_GetError());
        }
        return chunks.emplace(key, std::move(chunk)).first->second.get();
    }

    // The channel still playing this sound, or -1.
    [[nodiscard]] int ChannelOf(SoundId id) const {
        // Rejects kNoSound (-1) and also 0, which marks a channel that has had no sound yet.
        if (id <= 0) {
            return -1;
        }
        for (std::size_t channel = 0; channel < channelSound.size(); ++channel) {
            if (channelSound[channel] == id) {
                const int c = static_cast<int>(channel);
                // A finished sound leaves its id in the slot, so the mixer is asked whether the
                // channel still runs.
                return Mix_Playing(c) != 0 ? c : -1;
            }
        }
        return -1;
    }
};

std::unique_ptr<Audio> Audio::Create(const AudioOptions& options) {
    auto silent = [](const std::string& why) {
        Log::Warning(kCategory, "no device (" + why + "), sounds are silent");
        return std::unique_ptr<Audio>(new Audio(nullptr));
    };
    // Tested before the flag is touched, so an Audio that is silent by choice does not keep the
    // device from another one.
    if (options.forceNull) {
        return silent("turned off");
    }
    // The exchange claims the device and reports an earlier claim in one step. Once the Device
    // below exists, destroying it gives the claim back, so the failure paths just reset it.
    if (g_deviceTaken.exchange(true)) {
        return silent("another Audio holds it");
    }
    auto device = std::make_unique<Device>();
    std::string why;
    HeldStderr held;
    auto releaseHeld = [&held] {
        if (const std::string text = held.Release(); !text.empty()) {
            Log::Debug(kCategory, "while opening the device: " + text);
        }
    };
    device->audio = SdlLease::Acquire(SdlLibrary::Audio, &why);
    if (!device->audio.Held()) {
        // Reset before releasing stderr, so that anything printed while closing is held as well.
        device.reset();
        releaseHeld();
        return silent(why);
    }
    device->mixer = SdlLease::Acquire(SdlLibrary::Mixer, &why);
    if (!device->open.Open(options)) {
        // Copied before the reset, since closing may overwrite SDL's error text.
        why = Mix_GetError();
        device.reset();
        releaseHeld();
        return silent(why);
    }
    releaseHeld();
    const int channels = Mix_AllocateChannels(std::max(1, options.channels));
    device->channelSound.assign(static_cast<std::size_t>(channels), 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Debug(kCategory, std::string("device open on ") + (driver != nullptr ? driver : "?"));
    return std::unique_ptr<Audio>(new Audio(std::move(device)));
}

Audio::Audio(std::unique_ptr<Device> device) : m_device(std::move(device)) {}
Audio::~Audio() = default;

bool Audio::IsNull() const noexcept {
    return !m_device;
}

Audio::SoundId Audio::PlaySound(const std::filesystem::path& file, float volume, bool loop) {
    if (!m_device) {
        return kNoSound;
    }
    Mix_Chunk* chunk = m_device->Chunk(file);
    if (chunk == nullptr) {
        return kNoSound;
    }
    // -1 as channel takes the first free one and fails when all are busy; -1 as loop count repeats
    // without end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        Log::Warning(kCategory, "sound " + file.string() + " skipped: " + Mix_GetError());
        return kNoSound;
    }
    // Channel volume outlasts a sound, so it is set anew for each play, and the channel is known
    // only now.
    Mix_Volume(channel, ToMixVolume(volume));
    const SoundId id = m_device->nextId;
    // Wraps to 1, keeping ids positive as ChannelOf() requires.
    m_device->nextId = id == std::numeric_limits<SoundId>::max() ? 1 : id + 1;
    if (static_cast<std::size_t>(channel) >= m_device->channelSound.size()) {
        m_device->channelSound.resize(static_cast<std::size_t>(channel) + 1, 0);
    }
    // Overwriting the slot retires the older id: if sound 7 ended on channel 2 and sound 12 starts
    // there, StopSound(7) finds no channel and leaves 12 alone.
    m_device->channelSound[static_cast<std::size_t>(channel)] = id;
    return id;
}

void Audio::StopSound(SoundId id) {
    if (m_device) {
        if (const int channel = m_device->ChannelOf(id); channel >= 0) {
            Mix_HaltChannel(channel);
        }
    }
}

void Audio::SetSoundVolume(SoundId id, float volume) {
    if (m_device) {
        if (const int channel = m_device->ChannelOf(id); channel >= 0) {
            Mix_Volume(channel, ToMixVolume(volume));
        }
    }
}

bool Audio::IsSoundPlaying(SoundId id) const {
    return m_device && m_device->ChannelOf(id) >= 0;
}

void Audio::StopAllSounds() {
    if (m_device) {
        // -1 means all channels; music does not use one, so it plays on.
        Mix_HaltChannel(-1);
    }
}

void Audio::PlayMusic(const std::filesystem::path& file, float volume, bool loop) {
    if (!m_device) {
        return;
    }
    const std::string key = file.lexically_normal().string();
    // Set before the early return, so a repeated request still changes the volume.
    Mix_VolumeMusic(ToMixVolume(volume));
    // The name alone is not enough: it stays after StopMusic() or the end of the track, and then
    // the file is loaded and started again.
    if (key == m_device->musicFile && Mix_PlayingMusic() != 0) {
        return;
    }
    // The old music must stop before it is freed.
    Mix_HaltMusic();
    m_device->music.reset(Mix_LoadMUS(file.string().c_str()));
    // Left empty until playback has started, so a failed load or start is not taken for the
    // current music.
    m_device->musicFile.clear();
    if (!m_device->music) {
        Log::Error(kCategory, "music " + file.string() + " not loaded: " + Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(m_device->music.get(), loop ? -1 : 0) != 0) {
        Log::Error(kCategory, "music " + file.string() + " not played: " + Mix_GetError());
        return;
    }
    m_device->musicFile = key;
}

// The loaded music stays in memory until the next PlayMusic() replaces it or the Device is
// destroyed.
void Audio::StopMusic() {
    if (m_device) {
        Mix_HaltMusic();
    }
}

void Audio::SetMusicVolume(float volume) {
    if (m_device) {
        Mix_VolumeMusic(ToMixVolume(volume));
    }
}

bool Audio::IsMusicPlaying() const {
    return m_device && Mix_PlayingMusic() != 0;
}

} // namespace Engine
