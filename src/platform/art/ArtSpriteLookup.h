// A sprite lookup over a drawn art library: each sprite is made on its first request and kept.
// The library and the renderer must outlive the lookup.
#pragma once

#include "platform/ui/Sprite.h"

namespace Engine {

class ArtLibrary;
class Renderer;

[[nodiscard]] SpriteProvider::Lookup ArtSpriteLookup(const ArtLibrary& art, Renderer& renderer);

} // namespace Engine
