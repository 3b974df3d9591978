// A finished sprite as plain pixels: w*h values holding bytes R,G,B,A in memory order, straight alpha, rows top
// to bottom. It is what Renderer::CreateTexture takes, and what the art tool writes to PNG.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

struct ArtImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba;

    [[nodiscard]] bool Empty() const noexcept { return width <= 0 || height <= 0; }
    // The four bytes of one pixel; x and y must be inside the image.
    [[nodiscard]] const std::uint8_t* Pixel(int x, int y) const noexcept {
        return reinterpret_cast<const std::uint8_t*>(rgba.data() + static_cast<std::size_t>(y) * width + x);
    }
};

} // namespace Engine
