/*
 * Prepares the popup hidden at scale zero, then lets one sequence wait, switch it on with its
 * sound, pop it, and fade picture and number while it rises. Either graphic may be missing without
 * changing the timing.
 */
#include "board/effects/ExtraScore.h"

#include "board/effects/EffectTweens.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

using EffectTweens::Linear;

std::string_view ExtraScore::SpriteKey(int score) noexcept {
    // Both limits belong to the lower word: 300 gives the first picture, 301 and 500 the second,
    // 501 the third.
    if (score <= 300) {
        return "cool-1000";
    }
    return score <= 500 ? "great-1000" : "Amazing-5000";
}

void ExtraScore::ShowExtraScore(int score, float delayTM) {
    Engine::GameObject* o = gameObject();
    if (score <= 0) {
        Engine::GameObject::Destroy(o);
        return;
    }
    Engine::Label* label = text.Get();
    Engine::Image* image = sprite.Get();
    if (label != nullptr) {
        label->SetText(std::to_string(score));
    }
    if (image != nullptr) {
        (void)image->SetSpriteByKey(SpriteKey(score));
    }
    transform().localScale = {0.0f, 0.0f, 0.0f};
    // The sequence has to keep running while the object is inactive, because its own callback is
    // what switches it on again.
    o->SetActive(false);
    // The target is fixed now from the current height: a popup at local y 50 rises to 150.
    const float riseTo = transform().localPosition.y + 100.0f;
    Engine::WeakRef<Engine::GameObject> self = o;
    Engine::Sequence s = Engine::Tweens::NewSequence(o);
    // With a delay of 0 the popup appears at 0.4 seconds and is removed at 1.68.
    s.AppendInterval(delayTM + 0.4f)
        .AppendCallback([self] {
            if (Engine::GameObject* shown = self.Get()) {
                shown->SetActive(true);
                (void)SoundExtension::PlayUISound(GameEntry::Sound, kShowSound);
            }
        })
        .Append(Linear(Engine::Tweens::Scale(o, 1.2f, 0.12f)))
        .Append(Linear(Engine::Tweens::Scale(o, 1.0f, 0.1f)))
        .AppendInterval(0.1f)
        .Append(Linear(EffectTweens::FadeOrWait(image, 0.0f, 0.96f)))
        .Join(Linear(EffectTweens::FadeOrWait(label, 0.0f, 0.96f)))
        .Join(Linear(Engine::Tweens::MoveLocalY(o, riseTo, 0.96f)));
    EffectTweens::AppendDestroy(s, o);
}

} // namespace Korvani::Plinthra
