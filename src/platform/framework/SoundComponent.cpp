/*
 * Tracks each accepted sound by serial id and tells the mixer how loud it should be. PlaySound
 * adds an entry, changes to a group or a fade push a new volume through Apply, and Update advances
 * fades and drops entries that have ended. Without a mixer the entries are still kept, with no
 * audio id, so callers see the same ids and lookups. Update has to run regularly for fades and
 * removals to happen.
 */
#include "platform/framework/SoundComponent.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Runtime.h"

#include <algorithm>

namespace Framework {
namespace {
Engine::Audio* g_audio = nullptr;
} // namespace

SoundComponent::SoundComponent() {
    for (const char* name : {"Music", "Sound", "UISound"}) {
        AddSoundGroup(name);
    }
}

void SoundComponent::SetAudio(Engine::Audio* audio) noexcept {
    g_audio = audio;
}

// Looked up on every call, so nothing here holds on to a mixer; null means sounds are tracked
// silently.
Engine::Audio* SoundComponent::Mixer() {
    if (g_audio != nullptr) {
        return g_audio;
    }
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime != nullptr ? runtime->audio() : nullptr;
}

SoundGroup* SoundComponent::GetSoundGroup(const std::string& name) {
    auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : &it->second;
}

SoundGroup& SoundComponent::AddSoundGroup(const std::string& name) {
    // An existing group keeps its mute and volume; only a new name gets the defaults.
    auto& g = m_groups[name];
    g.name = name;
    return g;
}

void SoundComponent::SetMute(const std::string& group, bool mute) {
    if (SoundGroup* g = GetSoundGroup(group)) {
        g->mute = mute;
        ApplyGroup(*g);
    }
}

void SoundComponent::SetVolume(const std::string& group, float volume) {
    if (SoundGroup* g = GetSoundGroup(group)) {
        g->volume = std::clamp(volume, 0.0f, 1.0f);
        ApplyGroup(*g);
    }
}

float SoundComponent::EffectiveVolume(const PlayingSound& sound) const {
    auto it = m_groups.find(sound.group);
    if (it == m_groups.end() || it->second.mute) {
        return 0.0f;
    }
    // Group volume 0.5, sound volume 0.8 and a fade halfway at 0.5 give 0.2.
    return std::clamp(it->second.volume * sound.params.volumeInSoundGroup * sound.fade, 0.0f, 1.0f);
}

void SoundComponent::ApplyGroup(const SoundGroup& group) {
    for (const auto& [id, sound] : m_playing) {
        if (sound.group == group.name) {
            Apply(sound);
        }
    }
}

void SoundComponent::Apply(const PlayingSound& sound) {
    Engine::Audio* audio = Mixer();
    if (audio != nullptr && sound.audioId != Engine::Audio::kNoSound) {
        audio->SetSoundVolume(sound.audioId, EffectiveVolume(sound));
    }
}

void SoundComponent::Release(PlayingSound& sound) {
    Engine::Audio* audio = Mixer();
    if (audio != nullptr && sound.audioId != Engine::Audio::kNoSound) {
        audio->StopSound(sound.audioId);
    }
    // Forgetting the id makes a second Release harmless and stops Apply from addressing a channel
    // that is no longer ours.
    sound.audioId = Engine::Audio::kNoSound;
}

int SoundComponent::PlaySound(const std::filesystem::path& file, const std::string& group,
                              const PlaySoundParams& params) {
    if (!HasSoundGroup(group)) {
        Engine::Log::Warning("Sound", "no sound group named " + group);
        return -1;
    }
    PlayingSound sound;
    sound.serialId = m_nextSerialId++;
    sound.group = group;
    sound.file = file;
    sound.params = params;
    sound.params.volumeInSoundGroup = std::clamp(params.volumeInSoundGroup, 0.0f, 1.0f);
    // A fade-in starts silent and climbs at a constant rate: 2 seconds give 0.5 per second. It is
    // set up before the mixer call, so the sound starts at volume 0.
    if (params.fadeInSeconds > 0.0f) {
        sound.fade = 0.0f;
        sound.fadeSpeed = 1.0f / params.fadeInSeconds;
    }
    // Sounds go to mixer channels, music too, so an old track can fade out while the next one fades in.
    if (Engine::Audio* audio = Mixer()) {
        sound.audioId = audio->PlaySound(file, EffectiveVolume(sound), params.loop);
    }
    const int serialId = sound.serialId;
    m_playing.emplace(serialId, std::move(sound));
    return serialId;
}

bool SoundComponent::StopSound(int serialId, float fadeOutSeconds) {
    auto it = m_playing.find(serialId);
    if (it == m_playing.end()) {
        return false;
    }
    // With nothing audible to fade, the entry goes at once even when a fade-out was asked for.
    if (fadeOutSeconds <= 0.0f || it->second.audioId == Engine::Audio::kNoSound) {
        Release(it->second);
        m_playing.erase(it);
        return true;
    }
    it->second.stopping = true;
    // The rate is for a full fade, so a sound still at 0.5 when stopped with 2 seconds is silent
    // after 1. The entry stays tracked until Update sees it reach 0.
    it->second.fadeSpeed = -1.0f / fadeOutSeconds;
    return true;
}

void SoundComponent::StopAllSounds(const std::string& group) {
    for (auto it = m_playing.begin(); it != m_playing.end();) {
        if (it->second.group == group) {
            Release(it->second);
            it = m_playing.erase(it);
        } else {
            ++it;
        }
    }
}

const PlayingSound* SoundComponent::GetPlayingSound(int serialId) const {
    auto it = m_playing.find(serialId);
    return it == m_playing.end() ? nullptr : &it->second;
}

void SoundComponent::Update() {
    Engine::Audio* audio = Mixer();
    // Unscaled time keeps fades moving when game time is slowed or stopped.
    const float dt = Engine::Time::unscaledDeltaTime();
    for (auto it = m_playing.begin(); it != m_playing.end();) {
        PlayingSound& sound = it->second;
        if (sound.fadeSpeed != 0.0f) {
            sound.fade = std::clamp(sound.fade + sound.fadeSpeed * dt, 0.0f, 1.0f);
            // The exact comparison works because clamp returns the bound itself once the fade
            // reaches or passes it.
            if (sound.fade == 0.0f || sound.fade == 1.0f) {
                sound.fadeSpeed = 0.0f;
            }
            Apply(sound);
        }
        const bool faded = sound.stopping && sound.fade == 0.0f;
        // Without an audio id, a one-shot is dropped at the next Update while a loop stays until
        // stopped. With an id, the mixer decides, and a mixer that has gone counts as ended.
        const bool ended = sound.audioId == Engine::Audio::kNoSound
                               ? !sound.params.loop
                               : audio == nullptr || !audio->IsSoundPlaying(sound.audioId);
        if (faded || ended) {
            Release(sound);
            it = m_playing.erase(it);
        } else {
            ++it;
        }
    }
}

void SoundComponent::OnDestroy() {
    for (auto& [id, sound] : m_playing) {
        Release(sound);
    }
    m_playing.clear();
    FrameworkComponent::OnDestroy();
}

} // namespace Framework
