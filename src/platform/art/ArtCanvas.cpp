/*
 * Rasterises shapes into premultiplied float pixels, combines and filters them, and converts them
 * to and from straight 8-bit images. Fill and Draw both composite source-over, so the order of
 * calls is the order of the layers. Clip, Tint and BoxBlur change the canvas in place, while
 * Resized and Cropped return a new one. Pixels are sampled at their centres, half a pixel in from
 * the integer index. ToImage is the step that loses precision, so it belongs after the last
 * drawing step.
 */
#include "platform/art/ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Neighbouring pixels give inputs that differ in few bits; the shifts and multiplies spread those
// differences over the whole word. Unsigned arithmetic wraps, so the result is the same on every
// platform.
std::uint32_t Hash(std::uint32_t x) noexcept {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Repeatable noise in [-0.5, 0.5) of one 8-bit step.
float Dither(int x, int y, std::uint32_t seed, std::uint32_t channel) noexcept {
    // Each input has its own odd multiplier, so swapping x and y, or changing only the channel,
    // gives different noise.
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U ^
                                 seed * 83492791U ^ channel * 2654435761U);
    // The low 16 bits run from 0 to 65535, so the result runs from -0.5 to just under 0.5.
    return static_cast<float>(h & 0xffffU) / 65536.0f - 0.5f;
}

// The noise decides which way a value between two steps goes: 100.3 becomes 101 when the noise is
// 0.2 or more, about three times in ten, and 100 otherwise. Exact 0 and 1 stay 0 and 255, because
// the noise never reaches +0.5 and the clamp catches the rounding to -1.
std::uint8_t Quantise(float v, float noise) noexcept {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f + noise), 0L, 255L));
}

// A coordinate as a pixel index within [0, limit]; a recipe's numbers may be far outside int, or not a number.
int PixelIndex(float v, int limit) noexcept {
    // Written as a negated test so that NaN, which fails every comparison, also ends at 0.
    if (!(v > 0.0f)) {
        return 0;
    }
    // The cast happens only for values below limit; converting a float outside the range of int
    // would be undefined.
    return v < static_cast<float>(limit) ? static_cast<int>(v) : limit;
}

// Weights of source pixels for each output pixel along one axis, shrinking by area or growing by a box.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

// Output pixel i covers the source span from i * step to (i + 1) * step, and each source pixel
// weighs as much as it overlaps that span. From 5 to 2 the step is 2.5: output 0 overlaps pixels 0
// to 2 by 1, 1 and 0.5, giving weights 0.4, 0.4 and 0.2. Both sizes must be positive.
std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double a = i * step;
        const double b = (i + 1) * step;
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = static_cast<int>(std::floor(a));
        // The span's end is exclusive, so an end of exactly 3 stops at pixel 2; the min keeps
        // rounding in b from reaching past the source.
        const int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
        double total = 0;
        for (int s = tap.first; s <= last; ++s) {
            const double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
            tap.weights.push_back(static_cast<float>(std::max(0.0, w)));
            total += std::max(0.0, w);
        }
        // Weights are scaled to add up to 1, so a flat area keeps its value at any size.
        for (float& w : tap.weights) {
            w = static_cast<float>(w / std::max(total, 1e-12));
        }
    }
    return taps;
}

} // namespace

// Negative sizes become 0, giving an empty canvas. m_pixels is sized from the clamped members, so
// it must stay declared after them.
ArtCanvas::ArtCanvas(int width, int height)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)) {}

void ArtCanvas::Fill(const ArtShape& shape, const ArtPaint& paint, float feather, float alpha) {
    if (shape.IsEmpty() || alpha <= 0) {
        return;
    }
    const ShapeBounds b = shape.Bounds();
    // The soft edge reaches beyond the shape's bounds, so the scanned box grows by the feather and
    // one more pixel.
    const float margin = feather + 1.0f;
    const int x0 = PixelIndex(std::floor(b.minX - margin), m_width);
    const int y0 = PixelIndex(std::floor(b.minY - margin), m_height);
    const int x1 = PixelIndex(std::ceil(b.maxX + margin), m_width);
    const int y1 = PixelIndex(std::ceil(b.maxY + margin), m_height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float cover = Coverage(shape.Distance(p), feather) * alpha;
            if (cover <= 0) {
                continue;
            }
            // The paint is evaluated only where something will be drawn, and at the same point as
            // the distance.
            const ColorF c = paint.At(p);
            const float a = c.a * cover;
            Premul& d = At(x, y);
            // The paint's straight colour is premultiplied here by a. White at half opacity over
            // opaque black gives 0.5 * 1 + 0.5 * 0 = 0.5 per channel and an alpha of 0.5 + 0.5 * 1
            // = 1.
            d.r = c.r * a + d.r * (1 - a);
            d.g = c.g * a + d.g * (1 - a);
            d.b = c.b * a + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
    }
}

// The offset may be negative or run past the edge; only the overlap of the two canvases is
// visited, so both At calls stay in range.
void ArtCanvas::Draw(const ArtCanvas& src, int x, int y, float alpha) {
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(m_width, x + src.m_width);
    const int y1 = std::min(m_height, y + src.m_height);
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) {
            const Premul& s = src.At(col - x, row - y);
            const float a = s.a * alpha;
            if (a <= 0) {
                continue;
            }
            Premul& d = At(col, row);
            // The source colour already carries its own alpha, so it is scaled by the extra
            // opacity only; multiplying by a would darken soft edges.
            d.r = s.r * alpha + d.r * (1 - a);
            d.g = s.g * alpha + d.g * (1 - a);
            d.b = s.b * alpha + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
    }
}

void ArtCanvas::Clip(const ArtShape& shape, float feather) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            Premul& d = At(x, y);
            if (d.a <= 0) {
                continue;
            }
            const float cover =
                Coverage(shape.Distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), feather);
            // All four channels shrink together, which keeps the pixel premultiplied and its
            // visible colour unchanged.
            d = {d.r * cover, d.g * cover, d.b * cover, d.a * cover};
        }
    }
}

void ArtCanvas::Tint(ColorF color) {
    for (Premul& d : m_pixels) {
        // The alpha of the colour scales the coverage: a pixel at 0.5 tinted with alpha 0.4 ends
        // at 0.2.
        const float a = d.a * color.a;
        d = {color.r * a, color.g * a, color.b * a, a};
    }
}

// Uses prefix sums, so the cost per pixel does not grow with the radius.
void ArtCanvas::BoxBlur(int radius) {
    if (radius <= 0 || m_pixels.empty()) {
        return;
    }
    // Division is by the full window even at the borders, so whatever lies outside counts as
    // transparent and ink fades towards the edge.
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    auto pass = [&](int length, int lines, auto&& at) {
        // sums[i] holds the total of the first i pixels of a line. Entry 0 is never written and
        // stays zero, which lets the buffer serve each line in turn.
        std::vector<Premul> sums(static_cast<std::size_t>(length) + 1);
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < length; ++i) {
                const Premul& p = at(line, i);
                const Premul& s = sums[static_cast<std::size_t>(i)];
                sums[static_cast<std::size_t>(i) + 1] = {s.r + p.r, s.g + p.g, s.b + p.b, s.a + p.a};
            }
            // The line is overwritten only after its sums are complete. With radius 1, pixel 5
            // becomes sums[7] - sums[4], that is pixels 4, 5 and 6, divided by 3.
            for (int i = 0; i < length; ++i) {
                const Premul& hi = sums[static_cast<std::size_t>(std::min(length, i + radius + 1))];
                const Premul& lo = sums[static_cast<std::size_t>(std::max(0, i - radius))];
                at(line, i) = {(hi.r - lo.r) * norm, (hi.g - lo.g) * norm, (hi.b - lo.b) * norm, (hi.a - lo.a) * norm};
            }
        }
    };
    pass(m_width, m_height, [this](int line, int i) -> Premul& { return At(i, line); });
    pass(m_height, m_width, [this](int line, int i) -> Premul& { return At(line, i); });
}

// Scales along x into a canvas of the old height, then along y, so each pixel needs two short sums
// instead of one over a whole rectangle. Averaging premultiplied values keeps transparent pixels
// from bleeding their colour into the result.
ArtCanvas ArtCanvas::Resized(int w, int h) const {
    if (w <= 0 || h <= 0 || m_pixels.empty()) {
        return ArtCanvas(std::max(0, w), std::max(0, h));
    }
    const auto across = Taps(m_width, w);
    const auto down = Taps(m_height, h);
    ArtCanvas wide(w, m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < w; ++x) {
            const Tap& tap = across[static_cast<std::size_t>(x)];
            Premul sum;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const Premul& s = At(tap.first + static_cast<int>(k), y);
                const float wgt = tap.weights[k];
                sum = {sum.r + s.r * wgt, sum.g + s.g * wgt, sum.b + s.b * wgt, sum.a + s.a * wgt};
            }
            wide.At(x, y) = sum;
        }
    }
    ArtCanvas out(w, h);
    for (int y = 0; y < h; ++y) {
        const Tap& tap = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            Premul sum;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const Premul& s = wide.At(x, tap.first + static_cast<int>(k));
                const float wgt = tap.weights[k];
                sum = {sum.r + s.r * wgt, sum.g + s.g * wgt, sum.b + s.b * wgt, sum.a + s.a * wgt};
            }
            out.At(x, y) = sum;
        }
    }
    return out;
}

void ArtCanvas::InkBox(int& x, int& y, int& w, int& h, float threshold) const {
    int minX = m_width;
    int minY = m_height;
    int maxX = -1;
    int maxY = -1;
    for (int row = 0; row < m_height; ++row) {
        for (int col = 0; col < m_width; ++col) {
            if (At(col, row).a > threshold) {
                minX = std::min(minX, col);
                maxX = std::max(maxX, col);
                minY = std::min(minY, row);
                maxY = std::max(maxY, row);
            }
        }
    }
    // maxX is still -1 only when no pixel passed the threshold.
    if (maxX < 0) {
        x = y = w = h = 0;
        return;
    }
    x = minX;
    y = minY;
    // Both ends are inclusive, hence the + 1: ink in columns 3 to 7 gives x = 3 and w = 5.
    w = maxX - minX + 1;
    h = maxY - minY + 1;
}

// The box may reach beyond this canvas; the part outside stays transparent.
ArtCanvas ArtCanvas::Cropped(int x, int y, int w, int h) const {
    ArtCanvas out(w, h);
    out.Draw(*this, -x, -y);
    return out;
}

ArtImage ArtCanvas::ToImage(std::uint32_t seed) const {
    ArtImage image;
    image.width = m_width;
    image.height = m_height;
    image.rgba.assign(m_pixels.size(), 0);
    // Writing single bytes puts R, G, B, A in memory order whatever the byte order of the machine.
    auto* bytes = reinterpret_cast<std::uint8_t*>(image.rgba.data());
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const Premul& p = At(x, y);
            std::uint8_t* out = bytes + Index(x, y) * 4;
            const std::uint8_t a = Quantise(std::clamp(p.a, 0.0f, 1.0f), Dither(x, y, seed, 3));
            // An alpha that rounds to 0 leaves the whole pixel at zero, so no colour is stored
            // under full transparency.
            if (a == 0) {
                continue;
            }
            // Undoes the premultiplication: a stored red of 0.25 at alpha 0.5 is a straight red of
            // 0.5. The lower bound keeps the division finite.
            const float inv = 1.0f / std::max(p.a, 1e-6f);
            out[0] = Quantise(std::clamp(p.r * inv, 0.0f, 1.0f), Dither(x, y, seed, 0));
            out[1] = Quantise(std::clamp(p.g * inv, 0.0f, 1.0f), Dither(x, y, seed, 1));
            out[2] = Quantise(std::clamp(p.b * inv, 0.0f, 1.0f), Dither(x, y, seed, 2));
            out[3] = a;
        }
    }
    return image;
}

ArtCanvas ArtCanvas::FromImage(const ArtImage& image) {
    ArtCanvas canvas(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            // Multiplying by alpha drops the colour of fully transparent pixels, so it does not
            // survive a round trip through ToImage.
            const float a = static_cast<float>(p[3]) / 255.0f;
            canvas.At(x, y) = {static_cast<float>(p[0]) / 255.0f * a, static_cast<float>(p[1]) / 255.0f * a,
                               static_cast<float>(p[2]) / 255.0f * a, a};
        }
    }
    return canvas;
}

} // namespace Engine
