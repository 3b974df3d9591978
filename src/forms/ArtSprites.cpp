/*
 * Loads the sprite library and installs it as the interface's source of sprites. Awake leaves
 * early when there is nothing to render with or the art fails to load, and sets the loaded flag
 * only on its full path. OnDestroy looks at that flag, so a start that stopped early has nothing
 * to undo.
 */
#include "forms/ArtSprites.h"

#include "frame/DebugUtils.h"
#include "platform/art/ArtLibrary.h"
#include "platform/art/ArtSpriteLookup.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/Sprite.h"

namespace Korvani::Plinthra {

struct ArtSprites::Impl {
    Engine::ArtLibrary art;
    Engine::Renderer* renderer = nullptr;
    bool loaded = false;
};

ArtSprites::ArtSprites() : m_impl(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete; the unique_ptr could not delete it from the header.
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
    // Sprites the build drew ahead are read instead, when they were drawn from this very art.
    m_impl->art.UseDrawn(assets / "art-drawn");
    // A window 1080 wide gives 2.0. Without a known width the scale falls back to 1.
    const float scale = Engine::Screen::width() > 0 ? static_cast<float>(Engine::Screen::width()) / 540.0f : 1.0f;
    // Drawn when first shown: most sprites belong to screens a launch never opens.
    if (const int failed = m_impl->art.DrawOnDemand(scale); failed > 0) {
        DebugUtils::LogError(DebugType::UI, std::to_string(failed) + " sprites failed to draw");
    }
    m_impl->renderer = renderer;
    m_impl->loaded = true;
    Engine::SpriteProvider::Set(Engine::ArtSpriteLookup(m_impl->art, *m_impl->renderer));
}

void ArtSprites::OnDestroy() {
    if (m_impl->loaded) {
        // The lookup goes first, so the interface cannot ask for a sprite whose texture is already
        // released.
        Engine::SpriteProvider::Reset();
        m_impl->art.ReleaseTextures();
        m_impl->loaded = false;
    }
}

} // namespace Korvani::Plinthra
