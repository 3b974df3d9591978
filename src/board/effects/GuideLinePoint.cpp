/*
 * Builds a sprite key from colour and type and puts that picture on the dot.
 */
#include "board/effects/GuideLinePoint.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace Korvani::Plinthra {

void GuideLinePoint::Init() {
    gameObject()->SetActive(false);
}

std::string GuideLinePoint::SpriteKey(int color, int type) {
    // Colour 3 gives "line_3" for type 1 and "line_other_3" for type 2; the default ignores the
    // colour.
    switch (type) {
    case 1:
        return "line_" + std::to_string(color);
    case 2:
        return "line_other_" + std::to_string(color);
    default:
        return "line_wucai";
    }
}

void GuideLinePoint::SetSprite(int color, int type) {
    if (Engine::Image* image = sprite.Get()) {
        (void)image->SetSpriteByKey(SpriteKey(color, type));
        image->SetNativeSize();
    }
}

} // namespace Korvani::Plinthra
