// A bare engine run with one screen-sized canvas, and nodes made in it, for the widget and text tests.
#pragma once

#include "support/GameHarness.h"

#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace Plinthra::Test {

inline HarnessOptions BareUi(bool render = false) {
    HarnessOptions o;
    o.bootGame = false;
    o.fixedDelta = 0.02f;
    o.render = render;
    return o;
}

struct UiWorld {
    explicit UiWorld(bool render = false) : UiWorld(BareUi(render)) {}
    explicit UiWorld(const HarnessOptions& options) : harness(options) {
        canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
    }

    // A node under `parent` (the canvas when none) with its rectangle set.
    Engine::GameObject* Node(const std::string& name, Engine::GameObject* parent, Engine::Vec2 anchorMin,
                             Engine::Vec2 anchorMax, Engine::Vec2 pivot, Engine::Vec2 position, Engine::Vec2 size,
                             bool image = false) const {
        Engine::GameObject* o = Engine::GameObject::Create(name, parent != nullptr ? parent : canvas);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        if (image) {
            o->AddComponent<Engine::Image>();
        }
        return o;
    }

    GameHarness harness;
    Engine::GameObject* canvas = nullptr;
};

} // namespace Plinthra::Test
