// Crash-safe file replacement: every file the game writes goes through here, so a reader only ever
// sees the old or the new content.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // Writes `bytes` to "<path>.tmp", flushes it to disk, keeps the previous file as "<path>.bak" and
    // renames the temporary over `path`. Creates missing parent folders. Logs and returns false on failure;
    // the old file is then untouched.
    [[nodiscard]] static bool Write(const std::filesystem::path& path, std::string_view bytes);

    // Whole file, or nullopt when it does not exist or cannot be read. Falls back to "<path>.bak" when the
    // main file is missing (a crash between the two renames).
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path);

    // Moves a file that could not be understood to "<path>.corrupt" so it is kept for inspection and the
    // next write starts clean.
    static void MoveAside(const std::filesystem::path& path);
};

} // namespace Engine
