/*
 * Builds tween steps that cope with a missing picture or an object already destroyed, so the
 * effects can chain them without checks of their own.
 */
#include "board/effects/EffectTweens.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace Korvani::Plinthra::EffectTweens {

Engine::Tween FadeOrWait(Engine::Graphic* graphic, float alpha, float duration) {
    if (graphic != nullptr) {
        return Engine::Tweens::Fade(graphic, alpha, duration);
    }
    return Engine::Tweens::NewSequence().AppendInterval(duration);
}

void AppendDestroy(Engine::Sequence& sequence, Engine::GameObject* object) {
    // The object can go before the sequence reaches this step, hence the weak reference.
    Engine::WeakRef<Engine::GameObject> self = object;
    sequence.AppendCallback([self] {
        if (Engine::GameObject* o = self.Get()) {
            Engine::GameObject::Destroy(o);
        }
    });
}

} // namespace Korvani::Plinthra::EffectTweens
