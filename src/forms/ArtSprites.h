// Draws the game's generated sprites at start-up at the window's scale (540 wide = 1) and hands them to the
// interface by key, so templates can name sprites. Without a renderer (tests that do not draw) nothing is
// drawn and templates get no pictures.
#pragma once

#include "platform/scene/Behaviour.h"

#include <memory>

namespace Korvani::Plinthra {

class ArtSprites : public Engine::Behaviour {
public:
    ArtSprites();
    ~ArtSprites() override;

    void Awake() override;
    void OnDestroy() override;
    [[nodiscard]] bool Loaded() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Korvani::Plinthra
