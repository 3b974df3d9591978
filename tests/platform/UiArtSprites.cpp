#include "UiArtSprites.h"

#include "platform/art/ArtLibrary.h"
#include "platform/core/DataFolder.h"
#include "platform/render/Renderer.h"

#include <map>

namespace Plinthra::Test {

struct UiArtSprites::Impl {
    Engine::ArtLibrary art;
    Engine::Renderer* renderer = nullptr;
    std::map<std::string, Engine::SpritePtr, std::less<>> made;
};

UiArtSprites::UiArtSprites() : m_impl(std::make_unique<Impl>()) {}

UiArtSprites::~UiArtSprites() {
    Engine::SpriteProvider::Reset();
}

bool UiArtSprites::Load(Engine::Renderer& renderer, std::string* error) {
    m_impl->renderer = &renderer;
    const auto assets = Engine::DataFolder::AssetPath();
    if (!m_impl->art.Load(assets / "art", assets / "fonts", error)) {
        return false;
    }
    m_impl->art.DrawAll(1.0f);
    return true;
}

void UiArtSprites::Install() {
    Impl* impl = m_impl.get();
    Engine::SpriteProvider::Set([impl](std::string_view key) -> Engine::SpritePtr {
        if (auto it = impl->made.find(key); it != impl->made.end()) {
            return it->second;
        }
        const Engine::ArtImage* image = impl->art.Image(key);
        if (image == nullptr || image->Empty()) {
            return nullptr;
        }
        auto sprite = Engine::Sprite::FromPixels(std::string(key), *impl->renderer, image->width, image->height,
                                                 image->rgba.data());
        impl->made.emplace(std::string(key), sprite);
        return sprite;
    });
}

} // namespace Plinthra::Test
