/*
 * Loads the art library and lends its sprites to the interface. Load has to run before Install,
 * which dereferences the renderer that Load stored.
 */
#include "UiArtSprites.h"

#include "platform/art/ArtLibrary.h"
#include "platform/art/ArtSpriteLookup.h"
#include "platform/core/DataFolder.h"
#include "platform/render/Renderer.h"

namespace Plinthra::Test {

struct UiArtSprites::Impl {
    Engine::ArtLibrary art;
    Engine::Renderer* renderer = nullptr;
};

UiArtSprites::UiArtSprites() : m_impl(std::make_unique<Impl>()) {}

UiArtSprites::~UiArtSprites() {
    // The installed lookup was built from m_impl's art, so the provider lets go of it before the
    // members are destroyed.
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
    Engine::SpriteProvider::Set(Engine::ArtSpriteLookup(m_impl->art, *m_impl->renderer));
}

} // namespace Plinthra::Test
