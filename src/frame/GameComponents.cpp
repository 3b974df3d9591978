/*
 * Flips the running game's music and sound switches and copies the new value into the save. The
 * flip comes first, so it holds for this run even without a save manager.
 */
#include "frame/GameComponents.h"

#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {

void LGlobalDataComponent::Start() {
    isInited = false;
}

void LGlobalDataComponent::ChangeMusicSetting() {
    openMusic = !openMusic;
    if (auto* manager = UserDataManager::Instance()) {
        manager->GetUserData()->MusicOn(openMusic);
    }
}

void LGlobalDataComponent::ChangeAudioSetting() {
    openAudio = !openAudio;
    if (auto* manager = UserDataManager::Instance()) {
        manager->GetUserData()->SoundOn(openAudio);
    }
}

} // namespace Korvani::Plinthra
