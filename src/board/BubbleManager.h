// The bubble pool: idle bubble objects kept inactive under the manager and handed out first in, first out.
// A scene singleton whose object, and so every idle bubble, survives scene loads.
#pragma once

#include "frame/SceneSingleton.h"

#include <deque>

namespace Korvani::Plinthra {

class Bubble;

class BubbleManager : public SceneSingleton<BubbleManager> {
public:
    void Init() override;

    // An active bubble under `parent` (under the manager when none); made from the bubble template when the
    // pool is empty. Its type and colour are what its last use left: callers initialise it. Null only when
    // there is no template to make one from.
    Bubble* Get(Engine::GameObject* parent);
    // Back to the pool, cleared; a bubble already idle is ignored.
    void Push(Bubble* bubble);

    [[nodiscard]] std::size_t IdleCount() const;
    [[nodiscard]] bool IsIdle(const Bubble* bubble) const;

private:
    std::deque<Engine::WeakRef<Bubble>> _bubbleList;
};

} // namespace Korvani::Plinthra
