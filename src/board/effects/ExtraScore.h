// The match-bonus popup: after its delay it shows the bonus with a word picture by size, then rises, fades
// and removes itself. A bonus of 0 or less removes it at once.
#pragma once

#include "frame/SoundId.h"
#include "platform/scene/Behaviour.h"

#include <string_view>

namespace Engine {
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class ExtraScore : public Engine::Behaviour {
public:
    static constexpr UISoundId kShowSound = UISoundId::MatchBonus;

    Engine::WeakRef<Engine::Image> sprite;
    Engine::WeakRef<Engine::Label> text;

    void ShowExtraScore(int score, float delayTM);
    // The word picture for a bonus: up to 300, up to 500, above.
    [[nodiscard]] static std::string_view SpriteKey(int score) noexcept;
};

} // namespace Korvani::Plinthra
