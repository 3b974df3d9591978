// An interface text: a string drawn in its rectangle at a size in canvas units, with alignment, wrapping at
// the rectangle's width, an optional outline and an optional top-to-bottom colour gradient. The picture is
// made once per change, at the pixel size the screen shows it (the last few kept, for a label that pulses). With mesh
// effects beside it the text is drawn glyph by glyph instead, one quad per visible character, so the effects can move
// and recolour the quads.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/UiMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Renderer;
class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Label : public Graphic {
public:
    Label();

    std::string text;
    float fontSize = 28.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    float outline = 0.0f; // canvas units; 0: none
    Color outlineColor{0, 0, 0, 255};
    bool gradient = false;
    Color gradientTop{255, 255, 255, 255};
    Color gradientBottom{255, 255, 255, 255};

    void SetText(std::string value) { text = std::move(value); }

    void Draw(const UiDrawContext& context) override;

    // One quad per visible character in the label's own space, laid out as drawn at `pixelsPerUnit` screen
    // pixels per unit, in the label's colour; lines break only at line feeds. False when no font opens.
    [[nodiscard]] bool PopulateMesh(UiMesh& mesh, float pixelsPerUnit = 1.0f);
    // The same with the active mesh effects of the object applied, as it is drawn.
    [[nodiscard]] bool BuildMesh(UiMesh& mesh, float pixelsPerUnit = 1.0f);

private:
    struct Cache;
    struct GlyphCache;
    [[nodiscard]] bool LayOutGlyphs(Renderer* renderer, int pixelSize, int outlinePx);
    void DrawMesh(const UiDrawContext& context, float ppu);

    static constexpr std::size_t kKeptPictures = 8;
    std::shared_ptr<Cache> m_cache;
    std::vector<std::shared_ptr<Cache>> m_kept; // earlier pictures, oldest first
    std::shared_ptr<GlyphCache> m_glyphs;
};

} // namespace Engine
