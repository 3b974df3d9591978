/*
 * Opens a font through SDL2_ttf and measures text with it. The TTF_Font carries style, outline,
 * script, direction and alignment as state shared by all callers, so text measuring first goes
 * through Apply(), which sets whatever differs from the values remembered in the members.
 * Measure() sizes a whole text, wrapped or not, after ForShaping() has prepared right-to-left
 * lines; MeasureGlyphs() places code points one by one on a single line.
 */
#include "platform/render/Font.h"

#include "platform/core/Log.h"
#include "platform/render/Utf8.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace Engine {

std::shared_ptr<Font> Font::Open(const std::filesystem::path& file, int pointSize, int faceIndex, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<Font> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return nullptr;
    };
    if (pointSize <= 0) {
        return fail("point size must be positive");
    }
    std::string why;
    // SDL2_ttf must be running before a font is opened; on success the lease moves into the Font
    // and keeps it running as long as the font lives.
    SdlLease lease = SdlLease::Acquire(SdlLibrary::Ttf, &why);
    if (!lease.Held()) {
        return fail("SDL2_ttf did not start: " + why);
    }
    TTF_Font* font = TTF_OpenFontIndex(file.string().c_str(), pointSize, faceIndex);
    if (font == nullptr) {
        return fail(TTF_GetError());
    }
    return std::shared_ptr<Font>(new Font(file, pointSize, faceIndex, font, std::move(lease)));
}

Font::Font(std::filesystem::path file, int pointSize, int faceIndex, TTF_Font* font, SdlLease lease)
    : m_file(std::move(file)), m_pointSize(pointSize), m_faceIndex(faceIndex), m_font(font), m_lease(std::move(lease)) {
    // Kerning is on by default; HarfBuzz does the rest once a script is set.
    m_style = TTF_GetFontStyle(m_font);
    // Read back from the font so that the comparisons in Apply() start from what it really holds.
    m_outline = TTF_GetFontOutline(m_font);
    m_wrapAlign = TTF_GetFontWrappedAlign(m_font);
}

Font::~Font() {
    // Close before m_lease lets SDL2_ttf shut down.
    TTF_CloseFont(m_font);
}

int Font::LineHeight() const {
    return TTF_FontHeight(m_font);
}
int Font::LineSkip() const {
    return TTF_FontLineSkip(m_font);
}
int Font::Ascent() const {
    return TTF_FontAscent(m_font);
}
int Font::Descent() const {
    return TTF_FontDescent(m_font);
}
bool Font::HasGlyph(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(m_font, codepoint) != 0;
}

// Brings the font to `style` and returns whether the text runs right to left. Unchanged settings
// are skipped, since a new style or outline makes SDL2_ttf throw away its cached glyphs.
bool Font::Apply(const TextStyle& style, std::string_view utf8) {
    const int fontStyle = style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    if (fontStyle != m_style) {
        TTF_SetFontStyle(m_font, fontStyle);
        m_style = fontStyle;
    }
    const int outline = std::max(0, style.outline);
    if (outline != m_outline) {
        TTF_SetFontOutline(m_font, outline);
        m_outline = outline;
    }

    // The text is examined if either script or direction is left open: with script "Arab" and
    // direction Auto, the script comes from the style and the direction from the text.
    const bool needScript = style.script.empty() || style.direction == TextDirection::Auto;
    const TextScript detected = needScript ? DetectScript(utf8) : TextScript::Common;
    const std::string script = style.script.size() == 4 ? style.script : std::string(ScriptTag(detected));
    if (script != m_script) {
        // Remembered only on success, so a refused script is tried again on the next call; the
        // direction below works the same way.
        if (TTF_SetFontScriptName(m_font, script.c_str()) == 0) {
            m_script = script;
        }
    }
    bool rightToLeft = style.direction == TextDirection::RightToLeft;
    if (style.direction == TextDirection::Auto) {
        rightToLeft = IsRightToLeft(detected);
    }
    const int direction = rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR;
    if (direction != m_direction) {
        if (TTF_SetFontDirection(m_font, static_cast<TTF_Direction>(direction)) == 0) {
            m_direction = direction;
        }
    }

    // Start and End follow the reading direction, while SDL2_ttf wants a side: Start means left
    // for English and right for Arabic.
    int align = TTF_WRAPPED_ALIGN_CENTER;
    if (style.align == TextAlign::Start) {
        align = rightToLeft ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT;
    } else if (style.align == TextAlign::End) {
        align = rightToLeft ? TTF_WRAPPED_ALIGN_LEFT : TTF_WRAPPED_ALIGN_RIGHT;
    }
    if (align != m_wrapAlign) {
        TTF_SetFontWrappedAlign(m_font, align);
        m_wrapAlign = align;
    }
    return rightToLeft;
}

std::string Font::ForShaping(const TextStyle& style, std::string_view utf8) {
    TextStyle fill = style;
    // An outline widens the glyphs and could move the line breaks, so they are found without it.
    // This leaves the font without an outline, and the caller must Apply() its own style again.
    fill.outline = 0;
    if (!Apply(fill, utf8)) {
        return std::string(utf8);
    }
    // Lines break where the fill's glyphs end, as the wrapped drawing of the fill breaks them.
    return BreakAndTurnRightToLeftLines(utf8, style.wrapWidth, [this](const std::string& line) {
        int w = 0;
        int h = 0;
        // A line that cannot be measured counts as having no width.
        return TTF_SizeUTF8(m_font, line.c_str(), &w, &h) == 0 ? w : 0;
    });
}

TextSize Font::Measure(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) {
        // An empty text still takes up one line in height, so a layout does not collapse.
        return {0, LineHeight()};
    }
    const std::string text = ForShaping(style, utf8);
    // Restores the outline that ForShaping() took off, so that the size includes it.
    Apply(style, utf8);
    if (style.wrapWidth > 0) {
        // SDL2_ttf only knows where wrapped lines break while drawing them.
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(m_font, text.c_str(), SDL_Color{255, 255, 255, 255}, style.wrapWidth);
        // A failed drawing gives an empty size, as does a failed measurement below.
        if (surface == nullptr) {
            return {};
        }
        const TextSize size{surface->w, surface->h};
        SDL_FreeSurface(surface);
        return size;
    }
    TextSize size;
    if (TTF_SizeUTF8(m_font, text.c_str(), &size.w, &size.h) != 0) {
        Log::Warning("render", std::string("text measure failed: ") + TTF_GetError());
        return {};
    }
    return size;
}

// Glyphs come in the order of the text, one per code point, without joining or reordering. With
// advances 10 and 8 and a kerning of -1 between them, the second glyph gets x = 9 and the pen ends
// at 17.
std::vector<GlyphMetrics> Font::MeasureGlyphs(std::string_view utf8, const TextStyle& style) {
    Apply(style, utf8);
    const std::u32string codepoints = DecodeUtf8(utf8);
    std::vector<GlyphMetrics> glyphs;
    glyphs.reserve(codepoints.size());
    int pen = 0;
    char32_t previous = 0;
    for (const char32_t cp : codepoints) {
        GlyphMetrics glyph;
        glyph.codepoint = cp;
        glyph.provided = TTF_GlyphIsProvided32(m_font, cp) != 0;
        // 0 stands for no previous glyph, so the first one is not kerned.
        if (previous != 0) {
            pen += TTF_GetFontKerningSizeGlyphs32(m_font, previous, cp);
        }
        glyph.x = pen;
        TTF_GlyphMetrics32(m_font, cp, &glyph.minX, &glyph.maxX, &glyph.minY, &glyph.maxY, &glyph.advance);
        pen += glyph.advance;
        previous = cp;
        glyphs.push_back(glyph);
    }
    return glyphs;
}

} // namespace Engine
