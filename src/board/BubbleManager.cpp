/*
 * Recycles bubble objects so that play does not keep instantiating them. Push clears a bubble,
 * parks it inactive under the manager and queues it; Get takes from the front of the queue and
 * falls back to the template once no usable entry is left. The queue holds weak references, so a
 * bubble destroyed while idle leaves a dead entry behind until Get pops it.
 */
#include "board/BubbleManager.h"

#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "frame/DebugUtils.h"
#include "platform/templates/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Korvani::Plinthra {

namespace {

void PlaceAtOrigin(Bubble& bubble) {
    if (auto* rect = bubble.rect.Get()) {
        rect->SetAnchoredPosition({0, 0});
    } else {
        bubble.transform().localPosition = {0, 0, 0};
    }
    bubble.SetScale(1.0f);
}

} // namespace

void BubbleManager::Init() {
    gameObject()->DontDestroyOnLoad();
}

Bubble* BubbleManager::Get(Engine::GameObject* parent) {
    Engine::GameObject* under = parent != nullptr ? parent : gameObject();
    // Each pass removes an entry whether or not it is usable, so dead ones are dropped here and
    // the loop ends at the latest with an empty queue.
    while (!_bubbleList.empty()) {
        Bubble* idle = _bubbleList.front().Get();
        _bubbleList.pop_front();
        if (idle == nullptr || idle->isDestroying()) {
            continue;
        }
        idle->gameObject()->SetParent(under, false);
        idle->gameObject()->SetActive(true);
        PlaceAtOrigin(*idle);
        if (auto* group = idle->CG()) {
            group->alpha = 1.0f;
        }
        return idle;
    }
    const auto& item = GameLogic::Instance()->bubbleItem;
    if (!item) {
        DebugUtils::LogError(DebugType::Battle, "no bubble template to make a bubble from");
        return nullptr;
    }
    Engine::GameObject* made = item->Instantiate(under);
    Bubble* bubble = made->GetComponent<Bubble>();
    // The template need not carry the component itself; one is added when it does not.
    if (bubble == nullptr) {
        bubble = made->AddComponent<Bubble>();
    }
    made->SetActive(true);
    PlaceAtOrigin(*bubble);
    return bubble;
}

void BubbleManager::Push(Bubble* bubble) {
    // The idle test keeps one bubble from being queued twice, which would hand the same object to
    // two callers.
    if (bubble == nullptr || IsIdle(bubble)) {
        return;
    }
    bubble->Clear();
    bubble->gameObject()->SetParent(gameObject(), false);
    bubble->gameObject()->SetActive(false);
    _bubbleList.emplace_back(bubble);
}

std::size_t BubbleManager::IdleCount() const {
    return static_cast<std::size_t>(
        std::count_if(_bubbleList.begin(), _bubbleList.end(), [](const auto& b) { return b.Get() != nullptr; }));
}

bool BubbleManager::IsIdle(const Bubble* bubble) const {
    return std::any_of(_bubbleList.begin(), _bubbleList.end(), [bubble](const auto& b) { return b.Is(bubble); });
}

} // namespace Korvani::Plinthra
