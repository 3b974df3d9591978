// Turns the bytes of a downloaded picture (PNG or JPEG) into pixels, refusing anything else and any
// picture larger than the caller allows before a single pixel is decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    // width*height pixels, bytes R,G,B,A in memory, rows top to bottom.
    std::vector<std::uint32_t> rgba;
};

class PictureDecode {
public:
    // The size a PNG or JPEG header announces; nothing for other or truncated bytes.
    [[nodiscard]] static std::optional<std::pair<int, int>> HeaderSize(std::string_view bytes) noexcept;
    // Nothing when the bytes are not a PNG or JPEG, when either side exceeds `maxSide`, or when SDL2_image
    // cannot read them.
    [[nodiscard]] static std::optional<DecodedPicture> Decode(std::string_view bytes, int maxSide);
};

} // namespace Engine
