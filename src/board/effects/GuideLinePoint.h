// One dot of the aiming guide line: hidden when made, recoloured by the level screen for the bubble to shoot.
#pragma once

#include "platform/scene/Behaviour.h"

#include <string>

namespace Engine {
class Image;
}

namespace Korvani::Plinthra {

class GuideLinePoint : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::Image> sprite;

    void Init();
    // Type 1: the colour's dot; 2: the long guide line's dot of that colour; any other: the rainbow dot.
    void SetSprite(int color, int type);
    [[nodiscard]] static std::string SpriteKey(int color, int type);
};

} // namespace Korvani::Plinthra
