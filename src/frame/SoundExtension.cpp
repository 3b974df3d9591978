#include "frame/SoundExtension.h"

#include "frame/GameEntry.h"
#include "platform/core/Log.h"
#include "platform/framework/SoundComponent.h"

namespace Korvani::Plinthra {

void SoundExtension::Mute(const std::string& soundGroupName, bool mute) {
    if (GameEntry::Sound == nullptr || !GameEntry::Sound->HasSoundGroup(soundGroupName)) {
        Engine::Log::Warning("Sound", "Sound group '" + soundGroupName + "' is invalid.");
        return;
    }
    GameEntry::Sound->SetMute(soundGroupName, mute);
}

void SoundExtension::SetVolume(const std::string& soundGroupName, float volume) {
    if (GameEntry::Sound == nullptr || !GameEntry::Sound->HasSoundGroup(soundGroupName)) {
        Engine::Log::Warning("Sound", "Sound group '" + soundGroupName + "' is invalid.");
        return;
    }
    GameEntry::Sound->SetVolume(soundGroupName, volume);
}

} // namespace Korvani::Plinthra
