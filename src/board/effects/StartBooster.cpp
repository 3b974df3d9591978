/*
 * Plays the fly sound, then waits, moves and fades the icon in one sequence of 0.4 + 0.4 + 0.36 =
 * 1.16 seconds. The fade works on the CanvasGroup that Awake finds or adds.
 */
#include "board/effects/StartBooster.h"

#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace Korvani::Plinthra {

void StartBooster::Awake() {
    cg = GetComponent<Engine::CanvasGroup>();
    if (!cg) {
        cg = gameObject()->AddComponent<Engine::CanvasGroup>();
    }
}

void StartBooster::Move(Engine::Vec3 endPos, std::function<void()> callback) {
    (void)SoundExtension::PlayUISound(GameEntry::Sound, kFlySound);
    Engine::GameObject* o = gameObject();
    Engine::Sequence s = Engine::Tweens::NewSequence(o);
    s.AppendInterval(0.4f).Append(Engine::Tweens::Move(o, endPos, 0.4f));
    if (Engine::CanvasGroup* group = cg.Get()) {
        s.Append(Engine::Tweens::Fade(group, 0.0f, 0.36f));
    } else {
        // Keeps the arrival callback at the same moment when there is no group to fade.
        s.AppendInterval(0.36f);
    }
    Engine::WeakRef<Engine::GameObject> self = o;
    s.AppendCallback([self, callback = std::move(callback)] {
        // The icon's removal is requested before the callback runs, so the callback should not
        // count on the icon staying.
        if (Engine::GameObject* icon = self.Get()) {
            Engine::GameObject::Destroy(icon);
        }
        if (callback) {
            callback();
        }
    });
}

} // namespace Korvani::Plinthra
