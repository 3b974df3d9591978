#include "platform/framework/SoundComponent.h"

#include "platform/core/Log.h"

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

SoundGroup* SoundComponent::GetSoundGroup(const std::string& name) {
    auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : &it->second;
}

SoundGroup& SoundComponent::AddSoundGroup(const std::string& name) {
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

void SoundComponent::ApplyGroup(const SoundGroup&) {}

int SoundComponent::PlaySound(const std::filesystem::path&, const std::string& group, const PlaySoundParams&) {
    if (!HasSoundGroup(group)) {
        Engine::Log::Warning("Sound", "no sound group named " + group);
        return -1;
    }
    return -1;
}

void SoundComponent::StopAllSounds(const std::string& group) {
    m_playing.erase(group);
}

} // namespace Framework
