// UI sounds and music by table row id, and the sound groups' mute and volume.
#pragma once

#include <string>

namespace Korvani::Plinthra {

class SoundExtension {
public:
    static void Mute(const std::string& soundGroupName, bool mute);
    static void SetVolume(const std::string& soundGroupName, float volume);
};

} // namespace Korvani::Plinthra
