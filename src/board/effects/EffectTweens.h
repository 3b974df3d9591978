// Small helpers the board's effects share: a linear tween, a step appended or joined to a sequence only when
// its target exists, and the end of an effect that removes its own object.
#pragma once

#include "platform/tween/Tween.h"

namespace Engine {
class GameObject;
class Graphic;
} // namespace Engine

namespace Korvani::Plinthra::EffectTweens {

[[nodiscard]] inline Engine::Tween Linear(Engine::Tween tween) {
    tween.SetEase(Engine::Ease::Linear);
    return tween;
}

// A fade of `graphic` (none: an empty wait of the same length, so the steps after it keep their timing).
[[nodiscard]] Engine::Tween FadeOrWait(Engine::Graphic* graphic, float alpha, float duration);

// The sequence's last step removes `object`.
void AppendDestroy(Engine::Sequence& sequence, Engine::GameObject* object);

} // namespace Korvani::Plinthra::EffectTweens
