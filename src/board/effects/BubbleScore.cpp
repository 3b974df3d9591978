/*
 * Fills a popup's label and drives its whole life with one tween sequence whose last step destroys
 * the object. Spawn copies the template, places it and then picks one of the two show methods.
 * Both tolerate a missing label: the fade turns into a wait of the same length, so the removal
 * comes at the same time.
 */
#include "board/effects/BubbleScore.h"

#include "board/effects/EffectTweens.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/timer/Timers.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

using EffectTweens::Linear;

void BubbleScore::ShowScore(int score) {
    Engine::GameObject* o = gameObject();
    Engine::Label* label = text.Get();
    if (label != nullptr) {
        label->SetText(std::to_string(score));
    }
    // Starts small so the first step can grow it. The steps add up to 0.08 + 0.1 + 0.1 + 0.6 =
    // 0.88 seconds; the joined move runs alongside the fade and adds nothing.
    transform().localScale = {0.16f, 0.16f, 0.16f};
    Engine::Sequence s = Engine::Tweens::NewSequence(o);
    s.Append(Linear(Engine::Tweens::Scale(o, 1.024f, 0.08f)))
        .Append(Linear(Engine::Tweens::Scale(o, 0.8f, 0.1f)))
        .AppendInterval(0.1f)
        .Append(Linear(EffectTweens::FadeOrWait(label, 0.0f, 0.6f)))
        .Join(Linear(Engine::Tweens::MoveLocalY(o, 40.0f, 0.6f)));
    EffectTweens::AppendDestroy(s, o);
}

void BubbleScore::ShowRewardExplodeScore(int score) {
    Engine::GameObject* o = gameObject();
    Engine::Label* label = text.Get();
    if (label != nullptr) {
        label->SetText(std::to_string(score));
    }
    // Sets no start scale, so the growth begins from the template's own. It lasts 0.08 + 0.05 +
    // 0.13 + 0.2 + 0.4 = 0.86 seconds.
    Engine::Sequence s = Engine::Tweens::NewSequence(o);
    s.Append(Engine::Tweens::Scale(o, 1.0f, 0.08f))
        .Append(Engine::Tweens::ScaleY(o, 1.22f, 0.05f))
        .Append(Engine::Tweens::ScaleY(o, 1.0f, 0.13f))
        .AppendInterval(0.2f)
        .Append(EffectTweens::FadeOrWait(label, 0.0f, 0.4f));
    EffectTweens::AppendDestroy(s, o);
}

Engine::GameObject* BubbleScore::Spawn(const std::shared_ptr<const Engine::Template>& item, Engine::GameObject* parent,
                                       Engine::Vec3 localPos, int score, bool reward) {
    if (!item) {
        return nullptr;
    }
    Engine::GameObject* made = item->Instantiate(parent);
    made->transform().localPosition = localPos;
    if (BubbleScore* popup = made->GetComponent<BubbleScore>()) {
        reward ? popup->ShowRewardExplodeScore(score) : popup->ShowScore(score);
        return made;
    }
    // The copy may be destroyed before the second is over, for example with its parent, so the
    // timer holds a weak reference and checks it.
    Engine::WeakRef<Engine::GameObject> ref = made;
    Engine::Timers::After(1.0f, [ref] {
        if (auto* o = ref.Get()) {
            Engine::GameObject::Destroy(o);
        }
    });
    return made;
}

} // namespace Korvani::Plinthra
