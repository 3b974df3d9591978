/*
 * Turns art-library images into sprites on request, looking first in a map of those already made
 * and then in the library.
 */
#include "platform/art/ArtSpriteLookup.h"

#include "platform/art/ArtLibrary.h"
#include "platform/render/Renderer.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {

SpriteProvider::Lookup ArtSpriteLookup(const ArtLibrary& art, Renderer& renderer) {
    // Held by shared_ptr so that copies of the returned lambda fill and read one map.
    auto made = std::make_shared<std::map<std::string, SpritePtr, std::less<>>>();
    return [&art, &renderer, made](std::string_view key) -> SpritePtr {
        if (auto it = made->find(key); it != made->end()) {
            return it->second;
        }
        const ArtImage* image = art.Image(key);
        // A miss is not remembered, so the key is tried again next time.
        if (image == nullptr || image->Empty()) {
            return nullptr;
        }
        auto sprite = Sprite::FromPixels(std::string(key), renderer, image->width, image->height, image->rgba.data());
        made->emplace(std::string(key), sprite);
        return sprite;
    };
}

} // namespace Engine
