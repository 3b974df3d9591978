// The save-data serialiser's file side: a JSON text written through "<path>.tmp" and exchanged with the
// old file, which is held as "<path>.tmp.bak" meanwhile, so a reader always finds one whole copy.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class SaveSerializer {
public:
    // Flushes the text to disk as "<path>.tmp", then swaps it in. False (logged) when any step fails;
    // the previous file is then still in place.
    [[nodiscard]] static bool Write(const std::filesystem::path& path, std::string_view text);

    // The save file's bytes; when it is missing (a crash in the middle of an exchange), those of the copy
    // held during the exchange. nullopt when neither can be read.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path);

    // The copy held during an exchange, if one was left behind.
    [[nodiscard]] static std::optional<std::string> ReadBackup(const std::filesystem::path& path);

    // Keeps a save that could not be understood beside it under a time-stamped name, so nothing
    // written later replaces it. Returns the new name, or nullopt (logged) when it could not be kept.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);
    // Keeps a copy of a save about to be replaced by other values (the file itself stays), under the same
    // kind of unique name with `why` in it, e.g. "<path>.before-migration-<time>".
    static std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& path, const std::string& why);

    [[nodiscard]] static std::filesystem::path TempPath(const std::filesystem::path& path);
    [[nodiscard]] static std::filesystem::path BackupPath(const std::filesystem::path& path);
};

} // namespace Engine
