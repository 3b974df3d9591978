// A TrueType face at one point size (SDL2_ttf with HarfBuzz shaping), with the text style it renders in and
// measurement of strings and single glyphs. Renderer::LoadFont shares one Font per (file, size, face).
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/render/SdlLibrary.h"
#include "platform/render/TextScript.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// SDL2_ttf's own tag for TTF_Font, declared here so this header stays free of SDL.
struct _TTF_Font; // NOLINT(bugprone-reserved-identifier)

namespace Engine {

enum class TextDirection { Auto, LeftToRight, RightToLeft };
enum class TextAlign { Start, Center, End }; // Start is the left edge for left-to-right text, the right for RTL

struct TextStyle {
    int outline = 0; // px; > 0 draws the glyphs over a grown silhouette in outlineColor
    Color outlineColor{0, 0, 0, 255};
    bool bold = false;                             // synthetic bold, for faces without a bold file
    TextDirection direction = TextDirection::Auto; // Auto: right-to-left for Arabic and Hebrew
    std::string script;                            // ISO 15924 tag for shaping ("Arab"); empty: detected from the text
    int wrapWidth = 0;                             // px; 0 keeps one line
    TextAlign align = TextAlign::Start;            // of wrapped lines
};

struct TextSize {
    int w = 0;
    int h = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

// One glyph of a line laid out without shaping: where its pen position starts and how far it advances.
struct GlyphMetrics {
    char32_t codepoint = 0;
    int x = 0; // pen position from the start of the line, kerning included
    int advance = 0;
    int minX = 0; // ink box relative to the pen position and the baseline (y up)
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    bool provided = false; // false: the face has no such glyph and draws a box
};

class Font {
public:
    // Opens a face of a file (collections like .ttc hold several). nullptr and the reason when it fails.
    [[nodiscard]] static std::shared_ptr<Font> Open(const std::filesystem::path& file, int pointSize, int faceIndex,
                                                    std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] const std::filesystem::path& File() const noexcept { return m_file; }
    [[nodiscard]] int PointSize() const noexcept { return m_pointSize; }
    [[nodiscard]] int FaceIndex() const noexcept { return m_faceIndex; }
    [[nodiscard]] int LineHeight() const;
    [[nodiscard]] int LineSkip() const;
    [[nodiscard]] int Ascent() const;
    [[nodiscard]] int Descent() const;
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const;

    // Size of the shaped string as RenderText would draw it (wrapped strings are laid out to find out).
    [[nodiscard]] TextSize Measure(std::string_view utf8, const TextStyle& style = {});
    // Each code point's metrics in logical order, for text laid out glyph by glyph (curves, typing effects).
    // Unshaped: joined scripts such as Arabic should be drawn whole with RenderText instead.
    [[nodiscard]] std::vector<GlyphMetrics> MeasureGlyphs(std::string_view utf8, const TextStyle& style = {});

private:
    friend class Renderer;
    Font(std::filesystem::path file, int pointSize, int faceIndex, _TTF_Font* font, SdlLease lease);
    // Sets what the style changes on the face; only what differs, so the face's glyph cache survives. True
    // when the string is laid out right to left.
    bool Apply(const TextStyle& style, std::string_view utf8);
    // The string as the shaper takes it, the face set for its fill (no outline): right-to-left text with its
    // left-to-right runs turned, line by line when it wraps.
    [[nodiscard]] std::string ForShaping(const TextStyle& style, std::string_view utf8);
    [[nodiscard]] _TTF_Font* Handle() const noexcept { return m_font; }

    std::filesystem::path m_file;
    int m_pointSize = 0;
    int m_faceIndex = 0;
    _TTF_Font* m_font = nullptr;
    SdlLease m_lease; // keeps SDL2_ttf running while the face is open
    int m_style = 0;
    int m_outline = 0;
    int m_direction = 0;
    std::string m_script;
    int m_wrapAlign = 0;
};

} // namespace Engine
