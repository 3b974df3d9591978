// An interface text: a string drawn in its rectangle at a size in canvas units, with alignment, wrapping at
// the rectangle's width, an optional outline and an optional top-to-bottom colour gradient. The picture is
// made once per change, at the pixel size the screen shows it.
#pragma once

#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace Engine {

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

private:
    struct Cache;
    std::shared_ptr<Cache> m_cache;
};

} // namespace Engine
