/*
 * Turns a table row id into a playing sound: it finds the row, resolves the row's asset to a file
 * and plays that file in the matching sound group. UI sounds that start are also noted in a
 * bounded record for the current run. Music is limited to one tracked serial id, so a new track
 * first stops the old one. Group mute and volume changes go to the sound component and then to the
 * settings, and starting music passes through the same mute path.
 */
#include "frame/SoundExtension.h"

#include "frame/GameComponents.h"
#include "frame/GameEntry.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRMusic.h"
#include "frame/datatable/DRUISound.h"
#include "platform/assets/Assets.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Time.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/SoundComponent.h"
#include "platform/scene/Runtime.h"

#include <cstdint>
#include <functional>

namespace Korvani::Plinthra {
namespace {

// The trailing slash belongs to the prefix: without it the remainder would start with "/" and, as
// an absolute path, replace the asset folder when joined to it.
constexpr std::string_view kAssetPrefix = "Assets/Plinthra/";
constexpr float kMusicFadeSeconds = 1.0f;
constexpr int kMusicPriority = 64;

Framework::DataTableComponent* Tables() {
    return GameEntry::DataTable != nullptr ? GameEntry::DataTable
                                           : Framework::Components::Get<Framework::DataTableComponent>();
}

// Gives null alike for a missing component, a table not yet loaded and an unknown id, so callers
// need a single check.
template <class Row> const Row* FindRow(int id) {
    Framework::DataTableComponent* tables = Tables();
    const auto* table = tables != nullptr ? tables->GetDataTable<Row>() : nullptr;
    return table != nullptr && table->IsLoaded() ? table->GetDataRow(id) : nullptr;
}

// With no global data present the switch counts as on, so sounds are audible by default.
bool OpenAudio() {
    return GameEntry::LGlobaData == nullptr || GameEntry::LGlobaData->OpenAudio();
}

bool OpenMusic() {
    return GameEntry::LGlobaData == nullptr || GameEntry::LGlobaData->OpenMusic();
}

// The record of UI sounds; each run starts with an empty one.
struct PlayedRecord {
    std::uint64_t session = 0;
    std::deque<SoundExtension::PlayedUISound> sounds;
};

PlayedRecord& PlayedThisRun() {
    static PlayedRecord record;
    // The record is static and outlives a run, so a changed session number is what empties it.
    if (record.session != Engine::Runtime::Session()) {
        record = PlayedRecord{};
        record.session = Engine::Runtime::Session();
    }
    return record;
}

void StoreSetting(const std::function<void(Framework::SettingComponent&)>& store) {
    if (GameEntry::Setting != nullptr) {
        store(*GameEntry::Setting);
        GameEntry::Setting->SaveAtEndOfFrame();
    }
}

} // namespace

std::string_view SoundExtension::GroupName(SoundGroup group) noexcept {
    switch (group) {
    case SoundGroup::Music:
        return "Music";
    case SoundGroup::Sound:
        return "Sound";
    case SoundGroup::UISound:
        return "UISound";
    }
    // Reached only by a value outside the enum; Mute and SetVolume ignore an empty group name.
    return {};
}

std::filesystem::path SoundExtension::ResolveAsset(std::string_view assetPath) {
    Engine::Assets::Initialize();
    std::filesystem::path catalogued = Engine::Assets::Catalogue().Resolve(assetPath);
    std::error_code ec;
    // The error code overload reports a failed check as false instead of throwing, so an
    // unreadable catalogued path falls through to the generated file.
    if (!catalogued.empty() && std::filesystem::exists(catalogued, ec)) {
        return catalogued;
    }
    if (assetPath.starts_with(kAssetPrefix)) {
        assetPath.remove_prefix(kAssetPrefix.size());
    }
    // For example, "Assets/Plinthra/Audio/Click.mp3" has become "Audio/Click.mp3" here and ends as
    // "Audio/Click.wav" inside the asset folder.
    std::filesystem::path file = Engine::DataFolder::AssetPath() / std::filesystem::path(assetPath);
    file.replace_extension(".wav");
    return file;
}

int SoundExtension::PlayUISound(Framework::SoundComponent* soundComponent, UISoundId uiSoundId,
                                const std::any& userData, bool loop) {
    return PlayUISound(soundComponent, static_cast<int>(uiSoundId), userData, loop);
}

int SoundExtension::PlayUISound(Framework::SoundComponent* soundComponent, int uiSoundId, const std::any&, bool loop) {
    const DRUISound* row = FindRow<DRUISound>(uiSoundId);
    if (row == nullptr || soundComponent == nullptr) {
        return 0;
    }
    Framework::PlaySoundParams params;
    params.loop = loop;
    params.priority = row->Priority();
    // With the switch off the sound still starts, gets a serial id and is recorded, with volume 0.
    params.volumeInSoundGroup = OpenAudio() ? row->Volume() : 0.0f;
    const std::string asset = AssetUtility::GetUISoundAsset(row->AssetName());
    const int serialId =
        soundComponent->PlaySound(ResolveAsset(asset), std::string(GroupName(SoundGroup::UISound)), params);
    // Returning here keeps sounds that failed to start out of the record.
    if (serialId <= 0) {
        return 0;
    }
    auto& played = PlayedThisRun().sounds;
    played.push_back({uiSoundId, Engine::Time::unscaledTime(), params.volumeInSoundGroup});
    // One entry is added per call, so removing one is enough: at 257 the oldest goes and 256
    // remain.
    if (played.size() > kPlayedUISoundsKept) {
        played.pop_front();
    }
    return serialId;
}

std::deque<SoundExtension::PlayedUISound> SoundExtension::PlayedUISounds() {
    return PlayedThisRun().sounds;
}

std::optional<int> SoundExtension::PlayBGMMusic(Framework::SoundComponent* soundComponent, MusicId musicId) {
    return PlayBGMMusic(soundComponent, static_cast<int>(musicId));
}

std::optional<int> SoundExtension::PlayBGMMusic(Framework::SoundComponent* soundComponent, int musicId) {
    const DRMusic* row = FindRow<DRMusic>(musicId);
    if (row == nullptr || soundComponent == nullptr) {
        return std::nullopt;
    }
    // Comes after the row check, so an unknown id leaves the current track alone. The old track
    // fades out over the same second in which the new one fades in.
    StopMusic(soundComponent);
    Framework::PlaySoundParams params;
    params.loop = true;
    params.priority = kMusicPriority;
    params.volumeInSoundGroup = 1.0f;
    params.fadeInSeconds = kMusicFadeSeconds;
    const std::string asset = AssetUtility::GetMusicAsset(row->AssetName());
    const int serialId =
        soundComponent->PlaySound(ResolveAsset(asset), std::string(GroupName(SoundGroup::Music)), params);
    if (serialId <= 0) {
        return std::nullopt;
    }
    // Stored only after a successful start; if the start fails, StopMusic has already cleared the
    // id and no track is remembered.
    s_MusicSerialId = serialId;
    // Passing false leaves the decision to the music switch: with it off, the new track runs in a
    // muted group.
    RefreshBGMMusicMute(GameEntry::Sound != nullptr ? GameEntry::Sound : soundComponent, false);
    return serialId;
}

void SoundExtension::StopMusic(Framework::SoundComponent* soundComponent) {
    if (!s_MusicSerialId) {
        return;
    }
    if (soundComponent != nullptr) {
        soundComponent->StopSound(*s_MusicSerialId, kMusicFadeSeconds);
    }
    s_MusicSerialId.reset();
}

void SoundExtension::RefreshBGMMusicMute(Framework::SoundComponent* soundComponent, bool mute) {
    // The switch wins over the argument: mute false with the switch off still mutes.
    Mute(soundComponent, std::string(GroupName(SoundGroup::Music)), mute || !OpenMusic());
}

void SoundExtension::Mute(Framework::SoundComponent* soundComponent, const std::string& soundGroupName, bool mute) {
    // A group the component does not know is neither changed nor stored.
    if (soundComponent == nullptr || soundGroupName.empty() || !soundComponent->HasSoundGroup(soundGroupName)) {
        return;
    }
    soundComponent->SetMute(soundGroupName, mute);
    // The key is built from the group name, so "Music" is stored as "Setting.MusicMuted". Renaming
    // a group would orphan its saved value.
    StoreSetting([&](Framework::SettingComponent& s) { s.SetBool("Setting." + soundGroupName + "Muted", mute); });
}

void SoundExtension::SetVolume(Framework::SoundComponent* soundComponent, const std::string& soundGroupName,
                               float volume) {
    if (soundComponent == nullptr || soundGroupName.empty() || !soundComponent->HasSoundGroup(soundGroupName)) {
        return;
    }
    soundComponent->SetVolume(soundGroupName, volume);
    StoreSetting([&](Framework::SettingComponent& s) { s.SetFloat("Setting." + soundGroupName + "Volume", volume); });
}

void SoundExtension::Mute(const std::string& soundGroupName, bool mute) {
    Mute(GameEntry::Sound, soundGroupName, mute);
}

void SoundExtension::SetVolume(const std::string& soundGroupName, float volume) {
    SetVolume(GameEntry::Sound, soundGroupName, volume);
}

} // namespace Korvani::Plinthra
