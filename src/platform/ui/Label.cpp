/*
 * Draws text in one of two ways. Without mesh effects Draw renders the whole text into a picture,
 * keeps it and a few earlier ones for reuse, and places it in the rectangle as one quad, or as
 * tinted bands for a gradient. With an active effect DrawMesh instead lays the glyphs out, renders
 * them into an atlas and builds a quad for each, which the effects may change. Both render at
 * screen pixel size and divide by pixels per unit to return to the node's own space, so a change
 * of scale can call for new pictures.
 */
#include "platform/ui/Label.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Renderer.h"
#include "platform/render/Utf8.h"
#include "platform/ui/MeshEffect.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// One finished picture with the inputs it was made from. Draw fills it by position, so the order
// of fields here and the list there must change together.
struct Label::Cache {
    // What the pictures were made from.
    std::string text;
    int pixelSize = 0;
    int wrapPx = 0;
    int outlinePx = 0;
    // With alpha forced to 255: the label's own alpha is applied on drawing, so a fade needs no
    // new picture.
    Color color{};
    Color outlineColor{};
    bool bold = false;
    bool gradient = false;
    TextAlign align = TextAlign::Start;
    // Part of the key, as a picture made on one renderer is not used on another.
    const Renderer* renderer = nullptr;
    // The text (white when a gradient tints it), and for a gradient the outline drawn beneath it.
    std::shared_ptr<Texture> body;
    std::shared_ptr<Texture> outline;
    // No font was found; kept so the same inputs are neither tried nor logged again each frame.
    bool failed = false;
};

// The glyph-by-glyph layout, in pixels at one size, and its picture on one renderer.
struct Label::GlyphCache {
    struct Glyph {
        int line = 0;
        float x = 0; // cell's left edge from the line's start
        float w = 0;
        float h = 0;
        RectF cell; // in the atlas
    };
    std::string text;
    int pixelSize = 0;
    int outlinePx = 0;
    bool bold = false;
    bool syntheticBold = false;
    std::shared_ptr<Font> font;
    // Runs in step with glyphs: entry i belongs to cell i.
    std::u32string codepoints; // of the glyphs, for the atlas
    std::vector<Glyph> glyphs;
    // One for each line, empty ones too, with the outline's padding on both sides.
    std::vector<float> lineWidths;
    float lineSkip = 0;
    float blockHeight = 0;
    int atlasW = 0;
    int atlasH = 0;
    bool laidOut = false;
    bool failed = false;
    // Null until an atlas is made; laying out for PopulateMesh alone leaves it so.
    const Renderer* atlasFor = nullptr;
    GlyphAtlas atlas;
};

// Both caches exist from the start, since the drawing code dereferences them unchecked. Unlike the
// Graphic default, a label is no pointer target unless told otherwise.
Label::Label() : m_cache(std::make_shared<Cache>()), m_glyphs(std::make_shared<GlyphCache>()) {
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
    // Needs the anchors numbered row by row from the top, three to a row: 4 gives band 1.
    return static_cast<int>(a) / 3;
}

Color Mix(Color a, Color b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

bool IsBlank(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\r' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B);
}

int OutlinePixels(float outline, float ppu) {
    // An outline asked for never rounds away: 0.2 units at 2 pixels per unit is 0.4, raised to 1.
    return outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * ppu))) : 0;
}

} // namespace

// Works in two stages: the layout, remade when the text, size, outline or weight changes, and the
// atlas picture, made only when a renderer is given and it is not the one used last. PopulateMesh
// passes none, so a mesh can be built with no renderer at hand. False means no font could be had.
bool Label::LayOutGlyphs(Renderer* renderer, int pixelSize, int outlinePx) {
    GlyphCache& g = *m_glyphs;
    if (!g.laidOut || g.text != text || g.pixelSize != pixelSize || g.outlinePx != outlinePx || g.bold != bold) {
        g = GlyphCache{};
        g.text = text;
        g.pixelSize = pixelSize;
        g.outlinePx = outlinePx;
        g.bold = bold;
        // Set before the font is loaded, so a failure is remembered too and logged once per set of
        // inputs.
        g.laidOut = true;
        const FontCatalog catalogue(DataFolder::AssetPath() / "fonts");
        const FontFace face = catalogue.Pick(text, bold ? FontWeight::Bold : FontWeight::Regular);
        std::string why;
        g.font = renderer != nullptr ? renderer->LoadFont(face.file, pixelSize, face.faceIndex)
                                     : Font::Open(face.file, pixelSize, face.faceIndex, &why);
        if (!g.font) {
            g.failed = true;
            Log::Error("UI", "no font for label \"" + gameObject()->name() + "\": " + face.file.string() + " " + why);
            return false;
        }
        g.syntheticBold = face.syntheticBold;
        TextStyle style;
        style.bold = bold || face.syntheticBold;
        const float pad = static_cast<float>(outlinePx);
        const float cellH = static_cast<float>(g.font->LineHeight()) + 2 * pad;
        g.lineSkip = static_cast<float>(g.font->LineSkip());
        int line = 0;
        std::size_t start = 0;
        // Runs up to and including size(), so a text ending in a line break yields a last empty
        // line: "A" and a break give two lines.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view part(text.data() + start, end - start);
            float width = 0;
            for (const GlyphMetrics& m : g.font->MeasureGlyphs(part, style)) {
                // Taken before blanks are skipped, so trailing spaces widen the line and shift
                // centred or right-aligned text.
                width = static_cast<float>(m.x + m.advance);
                if (IsBlank(m.codepoint) || m.codepoint == U'\n') {
                    continue;
                }
                const TextSize one = g.font->Measure(EncodeUtf8(m.codepoint), style);
                GlyphCache::Glyph glyph;
                glyph.line = line;
                // A glyph reaching left of its pen position starts its cell earlier: position 10
                // with minX -2 gives 8.
                glyph.x = static_cast<float>(m.x + std::min(0, m.minX));
                glyph.w = static_cast<float>(one.w) + 2 * pad;
                glyph.h = cellH;
                // Cells side by side with a gap, so sampling one never bleeds into the next.
                glyph.cell = {static_cast<float>(g.atlasW), 0, glyph.w, glyph.h};
                g.atlasW += static_cast<int>(glyph.w) + 2;
                g.codepoints += m.codepoint;
                g.glyphs.push_back(glyph);
            }
            g.lineWidths.push_back(width + 2 * pad);
            ++line;
            start = end + 1;
        }
        g.atlasH = static_cast<int>(cellH);
        // Three lines with a skip of 20 and cells 24 high give 64.
        g.blockHeight = g.lineSkip * static_cast<float>(line - 1) + cellH;
    }
    if (g.failed) {
        return false;
    }
    if (renderer != nullptr && g.atlasFor != renderer && !g.glyphs.empty()) {
        std::vector<RectF> cells;
        cells.reserve(g.glyphs.size());
        for (const GlyphCache::Glyph& glyph : g.glyphs) {
            cells.push_back(glyph.cell);
        }
        TextStyle style;
        style.bold = bold || g.syntheticBold;
        style.outline = outlinePx;
        // No colours go in: the vertices carry them at drawing, so recolouring reuses the atlas.
        g.atlas = renderer->RenderGlyphAtlas(*g.font, g.codepoints, cells, g.atlasW, g.atlasH, style);
        g.atlasFor = renderer;
    }
    return true;
}

// Fills the mesh with a quad per visible glyph in the node's own space, before any effect. Empty
// text is a success with an empty mesh; false means no rectangle, a scale of zero or less, or no
// font.
bool Label::PopulateMesh(UiMesh& mesh, float pixelsPerUnit) {
    mesh.Clear();
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || pixelsPerUnit <= 0) {
        return false;
    }
    if (text.empty()) {
        return true;
    }
    const float ppu = pixelsPerUnit;
    // Rounded as in DrawMesh, so the layout made there is found again rather than redone.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    if (!LayOutGlyphs(nullptr, pixelSize, OutlinePixels(outline, ppu))) {
        return false;
    }
    const GlyphCache& g = *m_glyphs;
    const RectF r = rt->rect();
    const float blockH = g.blockHeight / ppu;
    const int band = VerticalBand(alignment);
    // The block's upper edge: in a rectangle from 0 to 100 a block 40 high gets 100 at the top, 70
    // in the middle and 40 at the bottom.
    const float top = band == 0 ? r.y + r.h : band == 1 ? r.y + (r.h + blockH) * 0.5f : r.y + blockH;
    const TextAlign align = HorizontalAlign(alignment);
    const Color upper = gradient ? Color{gradientTop.r, gradientTop.g, gradientTop.b, color.a} : color;
    const Color lower = gradient ? Color{gradientBottom.r, gradientBottom.g, gradientBottom.b, color.a} : color;
    const float aw = static_cast<float>(std::max(1, g.atlasW));
    const float ah = static_cast<float>(std::max(1, g.atlasH));
    for (const GlyphCache::Glyph& glyph : g.glyphs) {
        const float lw = g.lineWidths[static_cast<std::size_t>(glyph.line)] / ppu;
        const float lineX = align == TextAlign::Center ? r.x + (r.w - lw) * 0.5f
                            : align == TextAlign::End  ? r.x + r.w - lw
                                                       : r.x;
        const float x0 = lineX + glyph.x / ppu;
        const float x1 = x0 + glyph.w / ppu;
        const float y1 = top - static_cast<float>(glyph.line) * g.lineSkip / ppu;
        const float y0 = y1 - glyph.h / ppu;
        const float u0 = glyph.cell.x / aw;
        const float u1 = (glyph.cell.x + glyph.cell.w) / aw;
        const float v0 = glyph.cell.y / ah;
        const float v1 = (glyph.cell.y + glyph.cell.h) / ah;
        // Clockwise from the top left; the smaller v goes with the larger y, as atlas rows run
        // downwards.
        const UiVertex quad[4] = {{{x0, y1, 0}, upper, {u0, v0}},
                                  {{x1, y1, 0}, upper, {u1, v0}},
                                  {{x1, y0, 0}, lower, {u1, v1}},
                                  {{x0, y0, 0}, lower, {u0, v1}}};
        mesh.AddQuad(quad);
    }
    return true;
}

bool Label::BuildMesh(UiMesh& mesh, float pixelsPerUnit) {
    if (!PopulateMesh(mesh, pixelsPerUnit)) {
        return false;
    }
    // Each effect works on what the one before left, so their order matters.
    for (MeshEffect* effect : MeshEffect::ActiveOn(*gameObject())) {
        effect->ModifyMesh(mesh);
    }
    return true;
}

void Label::DrawMesh(const UiDrawContext& context, float ppu) {
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    // Called with the renderer first to get the atlas; BuildMesh then leads to a second call
    // without one, which finds the layout ready.
    if (!LayOutGlyphs(&context.renderer, pixelSize, OutlinePixels(outline, ppu))) {
        return;
    }
    UiMesh mesh;
    if (!BuildMesh(mesh, ppu) || mesh.currentVertCount() == 0 || !m_glyphs->atlas.body) {
        return;
    }
    const Transform& t = transform();
    std::vector<GeometryVertex> body;
    body.reserve(mesh.vertices().size());
    for (const UiVertex& v : mesh.vertices()) {
        const Vec2 p = context.view.WorldToScreen(t.TransformPoint(v.position));
        body.push_back({p.x, p.y, WithAlpha(v.color, context.alpha), v.uv0.x, v.uv0.y});
    }
    context.renderer.SetClip(context.clip ? &*context.clip : nullptr);
    if (const auto& ring = m_glyphs->atlas.outline) {
        std::vector<GeometryVertex> around = body;
        for (std::size_t i = 0; i < around.size(); ++i) {
            // Follows the alpha the effects left on each vertex, so an outline fades with its
            // glyph. It is drawn first to lie beneath the body.
            const float vertexAlpha = static_cast<float>(mesh.vertices()[i].color.a) / 255.0f;
            around[i].color = WithAlpha(outlineColor, vertexAlpha * context.alpha);
        }
        context.renderer.DrawGeometry(ring.get(), around, mesh.indices());
    }
    context.renderer.DrawGeometry(m_glyphs->atlas.body.get(), body, mesh.indices());
}

void Label::Draw(const UiDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || text.empty()) {
        return;
    }
    const Transform& t = transform();
    const float ppu = context.PixelsPerUnit(t);
    if (!MeshEffect::ActiveOn(*gameObject()).empty()) {
        DrawMesh(context, ppu);
        return;
    }
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    const RectF r = rt->rect();
    const int wrapPx = wrap ? std::max(1, static_cast<int>(std::lround(r.w * ppu))) : 0;
    const int outlinePx = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * ppu))) : 0;
    const Color opaque{color.r, color.g, color.b, 255};
    const TextAlign align = HorizontalAlign(alignment);
    auto same = [&](const Cache& k) {
        return k.text == text && k.pixelSize == pixelSize && k.wrapPx == wrapPx && k.outlinePx == outlinePx &&
               k.color == opaque && k.outlineColor == outlineColor && k.bold == bold && k.gradient == gradient &&
               k.align == align && k.renderer == &context.renderer;
    };
    if (!same(*m_cache)) {
        // A label that pulses or scales is drawn at a few pixel sizes in turn: the pictures made for the
        // last few are kept, so each is made once.
        const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const auto& k) { return same(*k); });
        if (kept != m_kept.end()) {
            std::swap(m_cache, *kept);
        } else if (m_cache->text != text) {
            // A new text: the old one's pictures will not be asked for again.
            m_kept.clear();
        } else if (m_cache->body || m_cache->failed) {
            if (m_kept.size() >= kKeptPictures) {
                m_kept.erase(m_kept.begin());
            }
            m_kept.push_back(std::move(m_cache));
            // The move left m_cache null, and it is dereferenced just below.
            m_cache = std::make_shared<Cache>();
        }
    }
    Cache& c = *m_cache;
    if (!same(c)) {
        // The inputs are recorded before the font is loaded, so a failed attempt matches next time
        // and ends at the check below.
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
            // White, so that each band's tint gives its own colour; an outline in the same picture
            // would be tinted with it and is rendered apart.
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
    // The picture's lower edge, as y runs up: 60, 30 or 0 for a picture 40 high in a rectangle of
    // 100.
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
    // The outlined picture is larger, so the body is centred in it: 100 units inside 104 starts 2
    // in.
    const float bx = x + (w - bw) * 0.5f;
    const float by = y + (h - bh) * 0.5f;
    // Whole texture rows per band, so neighbouring bands neither overlap nor gap.
    const int texH = body.Height();
    // About three rows or more to a band, at most 12 bands: 30 rows give 10, 100 give 12.
    const int bands = std::clamp(texH / 3, 1, 12);
    for (int i = 0; i < bands; ++i) {
        // With 40 rows and 12 bands the edges fall at 0, 3, 6, 10: each band begins where the last
        // ended.
        const int row0 = texH * i / bands;
        const int row1 = texH * (i + 1) / bands;
        const float f0 = static_cast<float>(row0) / static_cast<float>(texH);
        const float f1 = static_cast<float>(row1) / static_cast<float>(texH);
        const RectF src{0, static_cast<float>(row0), static_cast<float>(body.Width()), static_cast<float>(row1 - row0)};
        // Rows count from the top but y from the bottom, hence 1 - f1 for the lower edge.
        const RectF local{bx, by + bh * (1.0f - f1), bw, bh * (f1 - f0)};
        const Color tone = WithAlpha(Mix(gradientTop, gradientBottom, (f0 + f1) * 0.5f), context.alpha * alpha());
        context.DrawQuad(t, local, &body, &src, tone);
    }
}

} // namespace Engine
