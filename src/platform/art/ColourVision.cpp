/*
 * Measures how well a set of colours can be told apart under a given vision deficiency. Unless the
 * deficiency is None, a colour is decoded to linear light, mixed by a matrix and encoded again.
 * ToLab then decodes the result and places it in Lab, where straight-line distance stands for
 * visible difference. SmallestDeltaE takes every pair down this path and keeps the minimum.
 */
#include "platform/art/ColourVision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Each row mixes one output channel from linear red, green and blue and sums to about 1, so greys
// come through unchanged.
constexpr Matrix kProtan{
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeutan{
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritan{
    {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};

float ToLinear(float c) noexcept {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToGamma(float c) noexcept {
    // The matrices can leave the range: pure red under kDeutan gives blue about -0.012, which is
    // cut to 0.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

float LabCurve(float t) noexcept {
    constexpr float kDelta = 6.0f / 29.0f;
    // The straight piece replaces the cube root near black, where its slope grows without limit.
    // Both give 6/29 at t = 0.008856, so the curve has no jump.
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0f / 29.0f;
}

} // namespace

ColorF SimulateVision(ColorF color, VisionDeficiency deficiency) noexcept {
    const Matrix* m = nullptr;
    switch (deficiency) {
    case VisionDeficiency::None:
        return color;
    case VisionDeficiency::Protan:
        m = &kProtan;
        break;
    case VisionDeficiency::Deutan:
        m = &kDeutan;
        break;
    case VisionDeficiency::Tritan:
        m = &kTritan;
        break;
    }
    const std::array<float, 3> lin{ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
    std::array<float, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = (*m)[i][0] * lin[0] + (*m)[i][1] * lin[1] + (*m)[i][2] * lin[2];
    }
    return {ToGamma(out[0]), ToGamma(out[1]), ToGamma(out[2]), color.a};
}

LabColor ToLab(ColorF color) noexcept {
    const float r = ToLinear(color.r);
    const float g = ToLinear(color.g);
    const float b = ToLinear(color.b);
    const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
    const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
    const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f;
    const float fx = LabCurve(x);
    const float fy = LabCurve(y);
    const float fz = LabCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

float DeltaE76(LabColor x, LabColor y) noexcept {
    const float dl = x.l - y.l;
    const float da = x.a - y.a;
    const float db = x.b - y.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

float SmallestDeltaE(std::span<const ColorF> colors, VisionDeficiency deficiency) noexcept {
    if (colors.size() < 2) {
        return 0;
    }
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const LabColor li = ToLab(SimulateVision(colors[i], deficiency));
        // Starting at i + 1 takes each pair once and keeps a colour from being compared with
        // itself, which would force the result to 0.
        for (std::size_t j = i + 1; j < colors.size(); ++j) {
            best = std::min(best, DeltaE76(li, ToLab(SimulateVision(colors[j], deficiency))));
        }
    }
    return best;
}

} // namespace Engine
