#include "platform/ui/Label.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

struct Label::Cache {
    // What the pictures were made from.
    std::string text;
    int pixelSize = 0;
    int wrapPx = 0;
    int outlinePx = 0;
    Color color{};
    Color outlineColor{};
    bool bold = false;
    bool gradient = false;
    TextAlign align = TextAlign::Start;
    const Renderer* renderer = nullptr;
    // The text (white when a gradient tints it), and for a gradient the outline drawn beneath it.
    std::shared_ptr<Texture> body;
    std::shared_ptr<Texture> outline;
    bool failed = false;
};

Label::Label() : m_cache(std::make_shared<Cache>()) {
    raycastTarget = false;
}

namespace {

TextAlign HorizontalAlign(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return TextAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return TextAlign::End;
    default:
        return TextAlign::Start;
    }
}

// 0 top, 1 middle, 2 bottom.
int VerticalBand(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

Color Mix(Color a, Color b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

} // namespace

void Label::Draw(const UiDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || text.empty()) {
        return;
    }
    const Transform& t = transform();
    const float ppu = context.PixelsPerUnit(t);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    const RectF r = rt->rect();
    Cache& c = *m_cache;
    const int wrapPx = wrap ? std::max(1, static_cast<int>(std::lround(r.w * ppu))) : 0;
    const int outlinePx = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * ppu))) : 0;
    const Color opaque{color.r, color.g, color.b, 255};
    const TextAlign align = HorizontalAlign(alignment);
    if (c.text != text || c.pixelSize != pixelSize || c.wrapPx != wrapPx || c.outlinePx != outlinePx ||
        c.color != opaque || c.outlineColor != outlineColor || c.bold != bold || c.gradient != gradient ||
        c.align != align || c.renderer != &context.renderer) {
        c = Cache{text,  pixelSize,         wrapPx,  outlinePx, opaque, outlineColor, bold, gradient,
                  align, &context.renderer, nullptr, nullptr,   false};
        const FontCatalog catalogue(DataFolder::AssetPath() / "fonts");
        const FontFace face = catalogue.Pick(text, bold ? FontWeight::Bold : FontWeight::Regular);
        std::shared_ptr<Font> font = context.renderer.LoadFont(face.file, pixelSize, face.faceIndex);
        if (!font) {
            c.failed = true;
            Log::Error("UI", "no font for label \"" + gameObject()->name() + "\": " + face.file.string());
            return;
        }
        TextStyle style;
        style.bold = bold || face.syntheticBold;
        style.wrapWidth = wrapPx;
        style.align = align;
        if (gradient) {
            c.body = context.renderer.RenderText(*font, text, Color{255, 255, 255, 255}, style);
            if (outlinePx > 0) {
                TextStyle ring = style;
                ring.outline = outlinePx;
                ring.outlineColor = outlineColor;
                c.outline = context.renderer.RenderText(*font, text, outlineColor, ring);
            }
        } else {
            style.outline = outlinePx;
            style.outlineColor = outlineColor;
            c.body = context.renderer.RenderText(*font, text, opaque, style);
        }
    }
    if (c.failed || !c.body) {
        return;
    }
    // Place the picture in the rectangle by the alignment; it may overflow, as text does.
    const Texture& pic = c.outline ? *c.outline : *c.body;
    const float w = static_cast<float>(pic.Width()) / ppu;
    const float h = static_cast<float>(pic.Height()) / ppu;
    float x = r.x;
    if (align == TextAlign::Center) {
        x = r.x + (r.w - w) * 0.5f;
    } else if (align == TextAlign::End) {
        x = r.x + r.w - w;
    }
    const int band = VerticalBand(alignment);
    const float y = band == 0 ? r.y + r.h - h : band == 1 ? r.y + (r.h - h) * 0.5f : r.y;
    const Color tint{255, 255, 255, WithAlpha(color, context.alpha).a};
    if (!gradient) {
        context.DrawQuad(t, {x, y, w, h}, c.body.get(), nullptr, tint);
        return;
    }
    if (c.outline) {
        context.DrawQuad(t, {x, y, w, h}, c.outline.get(), nullptr, tint);
    }
    // Bands down the glyphs, each tinted between the two colours.
    const Texture& body = *c.body;
    const float bw = static_cast<float>(body.Width()) / ppu;
    const float bh = static_cast<float>(body.Height()) / ppu;
    const float bx = x + (w - bw) * 0.5f;
    const float by = y + (h - bh) * 0.5f;
    // Whole texture rows per band, so neighbouring bands neither overlap nor gap.
    const int texH = body.Height();
    const int bands = std::clamp(texH / 3, 1, 12);
    for (int i = 0; i < bands; ++i) {
        const int row0 = texH * i / bands;
        const int row1 = texH * (i + 1) / bands;
        const float f0 = static_cast<float>(row0) / static_cast<float>(texH);
        const float f1 = static_cast<float>(row1) / static_cast<float>(texH);
        const RectF src{0, static_cast<float>(row0), static_cast<float>(body.Width()), static_cast<float>(row1 - row0)};
        const RectF local{bx, by + bh * (1.0f - f1), bw, bh * (f1 - f0)};
        const Color tone = WithAlpha(Mix(gradientTop, gradientBottom, (f0 + f1) * 0.5f), context.alpha * alpha());
        context.DrawQuad(t, local, &body, &src, tone);
    }
}

} // namespace Engine
