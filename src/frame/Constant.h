// Names shared across the game: the framework's setting keys, procedure data names and load priorities.
#pragma once

class Constant {
public:
    struct Setting {
        static constexpr const char* Language = "Setting.Language";
        // "{0}" is the sound group's name.
        static constexpr const char* SoundGroupMuted = "Setting.{0}Muted";
        static constexpr const char* SoundGroupVolume = "Setting.{0}Volume";
        static constexpr const char* MusicMuted = "Setting.MusicMuted";
        static constexpr const char* MusicVolume = "Setting.MusicVolume";
        static constexpr const char* SoundMuted = "Setting.SoundMuted";
        static constexpr const char* SoundVolume = "Setting.SoundVolume";
        static constexpr const char* UISoundMuted = "Setting.UISoundMuted";
        static constexpr const char* UISoundVolume = "Setting.UISoundVolume";
    };
    struct ProcedureData {
        static constexpr const char* NextSceneId = "NextSceneId";
    };
    struct AssetPriority {
        static constexpr int DataTableAsset = 100;
    };
};
