/*
 * Recolours a text's vertices just before they are drawn. ModifyMesh takes the mesh out as a
 * triangle stream, finds the span the gradient covers, works out a gradient colour for each
 * vertex, blends it with the vertex's own colour and puts the stream back. Colours are blended as
 * floats from 0 to 1 and turned into bytes at the end.
 */
#include "forms/TextGradientColor.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Korvani::Plinthra::TextFX {
namespace {

ColorF Lerp(const ColorF& a, const ColorF& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::uint8_t ToByte(float channel) {
    // The clamp comes first, since a sum above 1 would not fit in a byte; 0.5 becomes 127.5 and
    // rounds to 128.
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

float Unit(std::uint8_t byte) {
    return static_cast<float>(byte) / 255.0f;
}

// 0 at the top (or left) edge to 1 at the bottom (or right); a flat span counts as its start.
float Along(float value, float from, float to) {
    const float span = to - from;
    return span != 0.0f ? std::clamp((value - from) / span, 0.0f, 1.0f) : 0.0f;
}

} // namespace

void TextGradientColor::ModifyMesh(Engine::UiMesh& mesh) {
    if (!isActiveAndEnabled() || mesh.currentVertCount() == 0) {
        return;
    }
    std::vector<Engine::UiVertex> stream;
    mesh.GetUIVertexStream(stream);
    if (stream.empty()) {
        return;
    }
    const bool vertical = m_GradientDirection == GradientDirection::Vertical;
    float left = 0;
    float right = 0;
    float bottom = 0;
    float top = 0;
    if (m_GradientMode == GradientMode::GlobalFullRect) {
        const Engine::RectTransform* rt = Engine::RectOf(gameObject());
        const Engine::RectF r = rt != nullptr ? rt->rect() : Engine::RectF{};
        left = r.x;
        right = r.x + r.w;
        bottom = r.y;
        top = r.y + r.h;
    } else if (m_GradientMode == GradientMode::GlobalTextArea) {
        // Starts from a real vertex, not from 0, so that text lying wholly to one side of the
        // origin gets its true bounds.
        left = right = stream.front().position.x;
        bottom = top = stream.front().position.y;
        for (const Engine::UiVertex& v : stream) {
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
            bottom = std::min(bottom, v.position.y);
            top = std::max(top, v.position.y);
        }
    }
    for (std::size_t j = 0; j < stream.size(); ++j) {
        Engine::UiVertex& v = stream[j];
        ColorF g;
        if (m_GradientMode == GradientMode::Local) {
            // Each letter is two triangles, six vertices in a row. Corners 0 and 5 are the top
            // left, 1 the top right, 4 the bottom left, 2 and 3 the bottom right.
            const std::size_t corner = j % 6;
            const bool first =
                vertical ? (corner == 0 || corner == 1 || corner == 5) : (corner == 0 || corner == 4 || corner == 5);
            g = first ? m_FirstColor : m_SecondColor;
        } else {
            // y grows upwards, so the vertical way is measured down from the top: with top 20 and
            // bottom 0, a vertex at y 15 gives 0.25.
            const float t = vertical ? Along(top - v.position.y, 0, top - bottom) : Along(v.position.x, left, right);
            g = Lerp(m_FirstColor, m_SecondColor, t);
        }
        const ColorF own{Unit(v.color.r), Unit(v.color.g), Unit(v.color.b), Unit(v.color.a)};
        ColorF out = g;
        if (m_ColorMode == ColorMode::Additive) {
            out = {own.r + g.r, own.g + g.g, own.b + g.b, own.a + g.a};
        } else if (m_ColorMode == ColorMode::Multiply) {
            out = {own.r * g.r, own.g * g.g, own.b * g.b, own.a * g.a};
        }
        // Read before the next line overwrites the colour.
        const std::uint8_t incomingAlpha = v.color.a;
        v.color = {ToByte(out.r), ToByte(out.g), ToByte(out.b), ToByte(out.a)};
        if (m_UseGraphicAlpha) {
            // Whole-number division rounds down: 200 * 128 / 255 gives 100.
            v.color.a = static_cast<std::uint8_t>(v.color.a * incomingAlpha / 255);
        }
    }
    // The old vertices must go first, or the text would be in the mesh twice.
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(stream);
}

} // namespace Korvani::Plinthra::TextFX
