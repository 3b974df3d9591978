// The drawing surface of the art generator: premultiplied float RGBA, so layers compose without fringes and
// blur without dark halos. Converted once at the end to straight 8-bit alpha with a tiny dither.
#pragma once

#include "platform/art/ArtImage.h"
#include "platform/art/ArtPaint.h"
#include "platform/art/ArtShape.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct Premul {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

class ArtCanvas {
public:
    ArtCanvas() = default;
    ArtCanvas(int width, int height);

    [[nodiscard]] int Width() const noexcept { return m_width; }
    [[nodiscard]] int Height() const noexcept { return m_height; }
    [[nodiscard]] Premul& At(int x, int y) noexcept { return m_pixels[Index(x, y)]; }
    [[nodiscard]] const Premul& At(int x, int y) const noexcept { return m_pixels[Index(x, y)]; }

    // Fills the shape with the paint, its edge softened over `feather` pixels, at opacity `alpha`.
    void Fill(const ArtShape& shape, const ArtPaint& paint, float feather = 1.0f, float alpha = 1.0f);
    // Draws src over this canvas with its top-left corner at (x, y).
    void Draw(const ArtCanvas& src, int x, int y, float alpha = 1.0f);
    // Keeps only what lies inside the shape (its anti-aliased coverage).
    void Clip(const ArtShape& shape, float feather = 1.0f);
    // Replaces every pixel's colour by `color`, keeping its coverage: a silhouette for shadows.
    void Tint(ColorF color);
    // One box-blur pass of the given radius, horizontally then vertically; three passes look Gaussian.
    void BoxBlur(int radius);
    // A copy scaled to w x h: area-averaged when shrinking, so thin strokes keep their weight.
    [[nodiscard]] ArtCanvas Resized(int w, int h) const;
    // The smallest box holding every pixel with coverage above `threshold`, as x, y, w, h; w = 0 when empty.
    void InkBox(int& x, int& y, int& w, int& h, float threshold = 1.0f / 255.0f) const;
    [[nodiscard]] ArtCanvas Cropped(int x, int y, int w, int h) const;

    // Straight-alpha RGBA bytes; `seed` makes the dither repeatable.
    [[nodiscard]] ArtImage ToImage(std::uint32_t seed = 0) const;
    // Straight-alpha RGBA bytes (as ArtImage stores them) into premultiplied floats.
    [[nodiscard]] static ArtCanvas FromImage(const ArtImage& image);

private:
    [[nodiscard]] std::size_t Index(int x, int y) const noexcept {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Premul> m_pixels;
};

} // namespace Engine
