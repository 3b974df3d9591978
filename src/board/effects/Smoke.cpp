/*
 * Ties a cloud to its bubble and runs it with two sequences: an endless breathing loop and a
 * one-off switch on or off. Each animation method calls StopAni first, so the two never fight over
 * the object's scale. Switching on ends by starting the breathing again.
 */
#include "board/effects/Smoke.h"

#include "board/Bubble.h"
#include "board/Cell.h"
#include "board/effects/EffectTweens.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace Korvani::Plinthra {

void Smoke::Init(Bubble* smokeBubble) {
    bubble = smokeBubble;
    cell = smokeBubble != nullptr ? smokeBubble->GetCell() : nullptr;
    // The cloud sits on a layer of its own above the board, so it takes the cell's place in the world.
    if (Cell* c = cell.Get()) {
        transform().SetPosition(c->transform().position());
    }
    if (smokeBubble != nullptr) {
        // The link goes both ways: the bubble gets the cloud's object, and the cloud keeps weak
        // references to bubble and cell.
        smokeBubble->smoke = gameObject();
    }
    if (smokeBubble != nullptr && smokeBubble->SmokeEnable()) {
        DoAni();
    } else {
        StopAni();
        // Scale zero hides a cloud that starts switched off and is the size SwitchOn grows it
        // from.
        transform().localScale = {0.0f, 0.0f, 0.0f};
    }
    if (Engine::Image* image = sprite.Get()) {
        const bool wide = smokeBubble != nullptr && smokeBubble->SmokeWidth() == 1;
        (void)image->SetSpriteByKey(wide ? "smoke2" : "smoke1");
        image->SetNativeSize();
    }
}

void Smoke::DoAni() {
    StopAni();
    Engine::GameObject* o = gameObject();
    ani = Engine::Tweens::NewSequence(o);
    // One breath takes 3 seconds, wide and flat first, then narrow and tall.
    ani.Append(Engine::Tweens::Scale(o, Engine::Vec3{1.02f, 0.98f, 1.0f}, 1.5f))
        .Append(Engine::Tweens::Scale(o, Engine::Vec3{0.98f, 1.02f, 1.0f}, 1.5f));
    ani.SetLoops(-1);
}

void Smoke::SwitchOn() {
    StopAni();
    Engine::GameObject* o = gameObject();
    Engine::Image* image = sprite.Get();
    if (image != nullptr) {
        image->SetAlpha(kSwitchOnAlpha);
    }
    swithAni = Engine::Tweens::NewSequence(o);
    swithAni.Append(EffectTweens::FadeOrWait(image, 1.0f, 0.72f))
        .Join(Engine::Tweens::Scale(o, Engine::Vec3{1.0f, 1.0f, 1.0f}, 0.72f))
        .AppendCallback([this] { DoAni(); });
}

void Smoke::SwitchOff() {
    StopAni();
    Engine::GameObject* o = gameObject();
    swithAni = Engine::Tweens::NewSequence(o);
    // The shrink is over after 0.72 seconds, so the cloud is gone from view before the 1.2-second
    // fade ends.
    swithAni.Append(EffectTweens::FadeOrWait(sprite.Get(), 0.0f, 1.2f))
        .Join(Engine::Tweens::Scale(o, Engine::Vec3{0.0f, 0.0f, 0.0f}, 0.72f));
}

void Smoke::StopAni() {
    ani.Kill();
    swithAni.Kill();
    ani = {};
    swithAni = {};
}

} // namespace Korvani::Plinthra
