// Where the game keeps what it writes (the persistent data folder), where the stored preferences live
// (a sibling folder ending in ".prefs"), and where the shipped assets are read from.
#pragma once

#include <filesystem>
#include <string>

namespace Engine {

class DataFolder {
public:
    // Uses `dir` when given, else SDL's preference path for the game. Creates the folders and checks that
    // they can be written; on failure fills `error` and returns false.
    [[nodiscard]] static bool Init(const std::filesystem::path& dir, std::string* error);
    [[nodiscard]] static const std::filesystem::path& Path();
    [[nodiscard]] static std::filesystem::path PrefsFolder();
    // True when the data folder carries the game's marker file, written when the game made the folder or found
    // it empty. Only such a folder may be wiped wholesale (account deletion): a folder given by hand that already
    // held other files never gets the marker.
    [[nodiscard]] static bool IsGameFolder();
    static constexpr const char* kMarkerFile = ".plinthra-data";

    // build/assets beside the executable unless set otherwise.
    [[nodiscard]] static const std::filesystem::path& AssetPath();
    static void SetAssetPath(const std::filesystem::path& dir);
};

} // namespace Engine
