// Crash-safe file replacement: every file the game writes goes through here, so a reader only ever
// sees the old or the new content.
#pragma once

#include "platform/storage/PlainFile.h"

#include <filesystem>
#include <functional>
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

    // Says whether the bytes of one copy can be understood by its reader.
    using Accept = std::function<bool(std::string_view bytes)>;

    // Whole file, or nullopt when it does not exist or cannot be read (also when larger than `maxBytes`).
    // Falls back to "<path>.bak" when the main file is missing (a crash between the two renames), and, when
    // `accept` is given, when the main copy is unreadable or not accepted but the previous one is: the main
    // copy is then moved aside, so the next write cannot replace the good previous copy with it. When neither
    // copy is accepted the main copy's bytes are returned for the caller to deal with.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path, const Accept& accept = {},
                                                         std::size_t maxBytes = PlainFile::kDefaultMaxBytes);

    // Moves a file that could not be understood aside so it is kept for inspection and the next write starts
    // clean: to "<path>.corrupt", or "<path>.corrupt-N" when that name is taken (an earlier one is never
    // overwritten). The new name, or nullopt when it could not be moved.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);
};

} // namespace Engine
