#include "forms/ArtSprites.h"

#include "frame/DebugUtils.h"
#include "platform/art/ArtLibrary.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/Sprite.h"

#include <map>

namespace Korvani::Plinthra {

struct ArtSprites::Impl {
    Engine::ArtLibrary art;
    Engine::Renderer* renderer = nullptr;
    std::map<std::string, Engine::SpritePtr, std::less<>> made;
    bool loaded = false;
};

ArtSprites::ArtSprites() : m_impl(std::make_unique<Impl>()) {}

ArtSprites::~ArtSprites() = default;

bool ArtSprites::Loaded() const noexcept {
    return m_impl->loaded;
}

void ArtSprites::Awake() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    Engine::Renderer* renderer = runtime != nullptr ? runtime->renderer() : nullptr;
    if (renderer == nullptr || (runtime != nullptr && !runtime->options().render)) {
        return;
    }
    const auto assets = Engine::DataFolder::AssetPath();
    std::string error;
    if (!m_impl->art.Load(assets / "art", assets / "fonts", &error)) {
        DebugUtils::LogError(DebugType::UI, "the art library did not load: " + error);
        return;
    }
    const float scale = Engine::Screen::width() > 0 ? static_cast<float>(Engine::Screen::width()) / 540.0f : 1.0f;
    if (const int failed = m_impl->art.DrawAll(scale); failed > 0) {
        DebugUtils::LogError(DebugType::UI, std::to_string(failed) + " sprites failed to draw");
    }
    m_impl->renderer = renderer;
    m_impl->loaded = true;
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

void ArtSprites::OnDestroy() {
    if (m_impl->loaded) {
        Engine::SpriteProvider::Reset();
        m_impl->made.clear();
        m_impl->art.ReleaseTextures();
        m_impl->loaded = false;
    }
}

} // namespace Korvani::Plinthra
