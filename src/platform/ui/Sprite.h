// A picture an image can show: a texture (may be absent when nothing is drawn, as in layout tests), the part
// of it to use, and its native size in pixels. Sprites are found by key through a pluggable provider, so the
// art library can hand over what it drew without the interface knowing how.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Renderer;

struct Sprite {
    std::string key;
    std::shared_ptr<Texture> texture;
    RectF rect{};    // source in texture pixels; zero size means the whole texture
    float width = 0; // native size in pixels
    float height = 0;
    // The same picture desaturated, for the grey material; absent: the grey material only dims the picture.
    std::shared_ptr<Texture> greyTexture;

    // A sprite of a whole texture (or of `source` within it), sized after it.
    [[nodiscard]] static std::shared_ptr<const Sprite> FromTexture(std::string key, std::shared_ptr<Texture> texture,
                                                                   const RectF* source = nullptr);
    // A sprite of w*h pixels (bytes R,G,B,A in memory, straight alpha, rows top to bottom), with its grey twin.
    [[nodiscard]] static std::shared_ptr<const Sprite> FromPixels(std::string key, Renderer& renderer, int w, int h,
                                                                  const std::uint32_t* rgba);
};

using SpritePtr = std::shared_ptr<const Sprite>;

// The key -> sprite lookup. Without a provider, or for a key it lacks, Find logs once per key and gives nullptr.
class SpriteProvider {
public:
    using Lookup = std::function<SpritePtr(std::string_view key)>;
    static void Set(Lookup lookup);
    static void Reset();
    [[nodiscard]] static SpritePtr Find(std::string_view key);
};

} // namespace Engine
