// Pictures from the web (friends' heads): fetched over HTTPS only, with caps on the download and on the
// picture's size, decoded from memory into a sprite, and kept in a bounded in-memory cache by address that
// drops the least recently used picture first.
#pragma once

#include "platform/ui/Sprite.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Engine {

class PictureCache {
public:
    struct Limits {
        std::size_t maxBytes = std::size_t{512} * 1024;
        // Either side; larger pictures are refused before they are decoded.
        int maxSide = 512;
        std::size_t capacity = 48;
        double timeoutSeconds = 5.0;
    };
    // Gets the sprite, or nullptr when the address is not https, the download fails or is too large, or the
    // bytes are not a picture within the limits. Runs inside Http::Poll(), or at once for a refused address.
    using Callback = std::function<void(SpritePtr)>;

    // The cached picture of `url` (now the most recently used), or nullptr.
    [[nodiscard]] static SpritePtr Cached(const std::string& url);
    static void Fetch(const std::string& url, Callback done);

    static void SetLimits(const Limits& limits);
    [[nodiscard]] static const Limits& CurrentLimits() noexcept;
    [[nodiscard]] static std::size_t Size();
    // Forgets every picture (tests start each case afresh).
    static void Clear();
};

} // namespace Engine
