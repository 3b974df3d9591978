// Hands the art library's sprites to the interface by key, for tests that draw screens with the game's look.
// Kept apart so the art headers need not meet the scene headers in one file.
#pragma once

#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

namespace Engine {
class Renderer;
}

namespace Plinthra::Test {

class UiArtSprites {
public:
    UiArtSprites();
    ~UiArtSprites();
    // Draws every sprite for a 540x960 frame; false and the reason when the art does not load.
    [[nodiscard]] bool Load(Engine::Renderer& renderer, std::string* error);
    // Installs the lookup into SpriteProvider; the provider is reset when this goes.
    void Install();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Plinthra::Test
