// Whole-file reads with a size cap and appends for logs and event files: every plain file the game reads or
// extends goes through here (whole-file replacement goes through AtomicFile).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class PlainFile {
public:
    // Larger than anything the game writes or ships; a file beyond it is refused rather than read whole.
    static constexpr std::size_t kDefaultMaxBytes = 16u * 1024u * 1024u;

    // The whole file, or nullopt with `error` (when given) saying why: missing, unreadable, or larger than
    // `maxBytes` (then nothing is read).
    [[nodiscard]] static std::optional<std::string>
    Read(const std::filesystem::path& path, std::size_t maxBytes = kDefaultMaxBytes, std::string* error = nullptr);

    // Adds `bytes` at the end, creating the file when missing. False with `error` on failure; nothing is logged,
    // since the log itself may be the file being extended.
    [[nodiscard]] static bool Append(const std::filesystem::path& path, std::string_view bytes,
                                     std::string* error = nullptr);

    // The last byte of the file, or nullopt when it is empty or cannot be read.
    [[nodiscard]] static std::optional<char> LastByte(const std::filesystem::path& path);
};

} // namespace Engine
