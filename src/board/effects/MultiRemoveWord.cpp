/*
 * Maps the word to a sprite key, then runs one sequence from scale zero to the object's removal,
 * 1.1 seconds in all (0.2 + 0.1 + 0.4 + 0.4).
 */
#include "board/effects/MultiRemoveWord.h"

#include "board/effects/EffectTweens.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace Korvani::Plinthra {

std::string_view MultiRemoveWord::SpriteKey(std::string_view word) noexcept {
    // The match is exact and case-sensitive, so "cool" gets the empty key.
    if (word == "Cool") {
        return "cool-1000";
    }
    if (word == "Great") {
        return "great-1000";
    }
    if (word == "Amazing") {
        return "Amazing-5000";
    }
    return {};
}

void MultiRemoveWord::ShowMultiRemoveWord(std::string_view word) {
    Engine::GameObject* o = gameObject();
    Engine::Image* image = sprite.Get();
    // An empty key must not reach the image, or the template's picture would not be kept.
    if (const std::string_view key = SpriteKey(word); image != nullptr && !key.empty()) {
        (void)image->SetSpriteByKey(key);
    }
    transform().localScale = {0.0f, 0.0f, 0.0f};
    Engine::Sequence s = Engine::Tweens::NewSequence(o);
    s.Append(Engine::Tweens::Scale(o, 1.2f, 0.2f))
        .Append(Engine::Tweens::Scale(o, 1.0f, 0.1f))
        .AppendInterval(0.4f)
        .Append(EffectTweens::FadeOrWait(image, 0.0f, 0.4f))
        .Join(Engine::Tweens::MoveLocalY(o, -40.0f, 0.4f));
    EffectTweens::AppendDestroy(s, o);
}

} // namespace Korvani::Plinthra
