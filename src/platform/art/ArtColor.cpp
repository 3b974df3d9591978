/*
 * Blends and parses straight-alpha colours. The tone changes work on the stored sRGB values
 * directly and do not clamp t, so a t outside 0 to 1 can leave the colour range. Parse checks the
 * prefix, the length and each digit before it builds a colour.
 */
#include "platform/art/ArtColor.h"

#include <algorithm>

namespace Engine {
namespace {

float Lerp(float a, float b, float t) noexcept {
    return a + (b - a) * t;
}

std::optional<int> HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

} // namespace

ColorF ColorF::Lighter(float t) const noexcept {
    return {Lerp(r, 1, t), Lerp(g, 1, t), Lerp(b, 1, t), a};
}

ColorF ColorF::Darker(float t) const noexcept {
    return {r * (1 - t), g * (1 - t), b * (1 - t), a};
}

ColorF ColorF::Greyer(float t) const noexcept {
    // The weights add up to 1, so a colour that is already grey stays as it is.
    const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    return {Lerp(r, luma, t), Lerp(g, luma, t), Lerp(b, luma, t), a};
}

ColorF ColorF::Mix(const ColorF& from, const ColorF& to, float t) noexcept {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

std::optional<ColorF> ColorF::Parse(std::string_view hex) {
    if (hex.empty() || hex.front() != '#') {
        return std::nullopt;
    }
    hex.remove_prefix(1);
    int digits[8] = {};
    // Also keeps the loop below within the eight slots of digits.
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const auto d = HexDigit(hex[i]);
        if (!d) {
            return std::nullopt;
        }
        digits[i] = *d;
    }
    auto channel = [&](std::size_t i) {
        // A short digit stands for itself doubled: in #F80 the 8 becomes 8 * 17 = 136, the same as
        // 88 in #FF8800.
        if (hex.size() == 3) {
            return static_cast<float>(digits[i] * 17) / 255.0f;
        }
        return static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    };
    ColorF c{channel(0), channel(1), channel(2), 1};
    if (hex.size() == 8) {
        c.a = channel(3);
    }
    return c;
}

} // namespace Engine
