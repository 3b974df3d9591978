// How colours look to players with the common colour-vision deficiencies (Machado, Oliveira and Fernandes
// 2009, full severity, applied in linear RGB) and how far apart two colours are (CIE76 delta E in Lab, D65),
// so the board's palette can be checked to stay tellable apart.
#pragma once

#include "platform/art/ArtColor.h"

#include <span>

namespace Engine {

enum class VisionDeficiency { None, Protan, Deutan, Tritan };

struct LabColor {
    float l = 0;
    float a = 0;
    float b = 0;
};

[[nodiscard]] ColorF SimulateVision(ColorF color, VisionDeficiency deficiency) noexcept;
[[nodiscard]] LabColor ToLab(ColorF color) noexcept;
[[nodiscard]] float DeltaE76(LabColor x, LabColor y) noexcept;
// The smallest distance between any two of the colours as seen with the deficiency; 0 for fewer than two.
[[nodiscard]] float SmallestDeltaE(std::span<const ColorF> colors, VisionDeficiency deficiency) noexcept;

} // namespace Engine
