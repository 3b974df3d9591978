// The gzip steps of the cloud copy of the save. Decompression is capped so that a hostile reply cannot
// inflate into all of memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Korvani::Plinthra {

class CompressTools {
public:
    static constexpr std::size_t kMaxDecompressedBytes = std::size_t{4} << 20;

    // One gzip member at the default level; nullopt (logged) only when compression itself fails.
    [[nodiscard]] static std::optional<std::string> Compress(std::string_view bytes);
    // The whole stream; nullopt (logged) for a corrupt stream or one that inflates beyond `maxBytes`.
    [[nodiscard]] static std::optional<std::string> Decompress(std::string_view bytes,
                                                               std::size_t maxBytes = kMaxDecompressedBytes);
};

} // namespace Korvani::Plinthra
