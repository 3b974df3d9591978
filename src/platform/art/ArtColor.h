// Colours of the drawing library: straight-alpha sRGB floats in 0..1, parsed from "#RRGGBB" or "#RRGGBBAA",
// and the tone changes recipes use (lighter, darker, greyer, more transparent).
#pragma once

#include <optional>
#include <string_view>

namespace Engine {

struct ColorF {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    // Towards white by t (0 keeps the colour, 1 is white); alpha unchanged.
    [[nodiscard]] ColorF Lighter(float t) const noexcept;
    // Towards black by t.
    [[nodiscard]] ColorF Darker(float t) const noexcept;
    // Towards its own grey (Rec. 709 luma) by t.
    [[nodiscard]] ColorF Greyer(float t) const noexcept;
    [[nodiscard]] ColorF WithAlpha(float alpha) const noexcept { return {r, g, b, alpha}; }
    [[nodiscard]] static ColorF Mix(const ColorF& from, const ColorF& to, float t) noexcept;

    // "#RGB", "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
    [[nodiscard]] static std::optional<ColorF> Parse(std::string_view hex);
};

} // namespace Engine
