// gzip streams (RFC 1952) for compressed save copies and server payloads. Decompression is bounded so a
// small hostile input cannot inflate into all of memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Gzip {
public:
    static constexpr size_t DefaultMaxOutput = size_t{64} << 20;

    // A complete gzip stream (magic 1f 8b). nullopt only when zlib itself fails (logged).
    [[nodiscard]] static std::optional<std::string> Compress(std::string_view bytes);

    // Accepts one or more concatenated gzip members. nullopt for corrupt or truncated input, trailing
    // garbage, or output that would exceed `maxOutput` (all logged).
    [[nodiscard]] static std::optional<std::string> Decompress(std::string_view gzip,
                                                               size_t maxOutput = DefaultMaxOutput);
};

} // namespace Engine
