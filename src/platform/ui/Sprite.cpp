/*
 * Builds sprites from textures or raw pixels and finds them by key through one replaceable lookup.
 * The lookup and the set of keys already reported missing are shared by the whole program and
 * change together.
 */
#include "platform/ui/Sprite.h"

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace Engine {
namespace {
// A static inside the function is built on first use, so calls from other static initialisers find
// it ready.
SpriteProvider::Lookup& Provider() {
    static SpriteProvider::Lookup lookup;
    return lookup;
}
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}
} // namespace

std::shared_ptr<const Sprite> Sprite::FromTexture(std::string key, std::shared_ptr<Texture> texture,
                                                  const RectF* source) {
    // Without a source the rectangle stays zero, meaning the whole texture; with neither source
    // nor texture the size stays zero as well.
    auto s = std::make_shared<Sprite>();
    s->key = std::move(key);
    if (source != nullptr) {
        s->rect = *source;
        s->width = source->w;
        s->height = source->h;
    } else if (texture) {
        s->width = static_cast<float>(texture->Width());
        s->height = static_cast<float>(texture->Height());
    }
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<const Sprite> Sprite::FromPixels(std::string key, Renderer& renderer, int w, int h,
                                                 const std::uint32_t* rgba) {
    if (w <= 0 || h <= 0 || rgba == nullptr) {
        return nullptr;
    }
    auto texture = renderer.CreateTexture(w, h, rgba);
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint32_t> grey(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Copying bytes keeps the R, G, B, A order on any byte order of the machine. Pure red
        // (255, 0, 0) gives 76.245, so all three channels become 76; alpha is left as it was.
        std::uint8_t p[4];
        std::memcpy(p, &rgba[i], 4);
        const auto l = static_cast<std::uint8_t>(std::lround(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]));
        p[0] = p[1] = p[2] = l;
        std::memcpy(&grey[i], p, 4);
    }
    // Casting const away is allowed because FromTexture creates the object as a plain Sprite. The
    // size is then set from w and h, so it does not depend on the texture.
    auto s = std::const_pointer_cast<Sprite>(FromTexture(std::move(key), std::move(texture)));
    s->width = static_cast<float>(w);
    s->height = static_cast<float>(h);
    s->greyTexture = renderer.CreateTexture(w, h, grey.data());
    return s;
}

void SpriteProvider::Set(Lookup lookup) {
    Provider() = std::move(lookup);
    // A new lookup may lack other keys, so each missing one is logged afresh.
    Reported().clear();
}

void SpriteProvider::Reset() {
    Set({});
}

SpritePtr SpriteProvider::Find(std::string_view key) {
    SpritePtr sprite = Provider() ? Provider()(key) : nullptr;
    // An empty key gives nullptr without a warning.
    if (!sprite && !key.empty() && Reported().find(key) == Reported().end()) {
        Reported().emplace(key);
        Log::Warning("UI", "no sprite for key \"" + std::string(key) + "\"");
    }
    return sprite;
}

} // namespace Engine
