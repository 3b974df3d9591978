// The praise word after a big removal ("Cool", "Great", "Amazing"): pops in, sinks, fades and removes itself.
#pragma once

#include "platform/scene/Behaviour.h"

#include <string_view>

namespace Engine {
class Image;
}

namespace Korvani::Plinthra {

class MultiRemoveWord : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::Image> sprite;

    void ShowMultiRemoveWord(std::string_view word);
    // The picture of a word; empty for a word the game does not know (the template's picture stays).
    [[nodiscard]] static std::string_view SpriteKey(std::string_view word) noexcept;
};

} // namespace Korvani::Plinthra
