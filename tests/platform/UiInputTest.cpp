/*
 * Drives the interface with scripted taps, drags, typed text and key presses, then checks what
 * handlers and widgets report. Each test, or each row of a table, starts its own harness on a
 * 540x960 screen, builds a canvas with nodes or a panel on it, and steps a frame before the first
 * pointer call so that the tree is laid out. Pointer coordinates are pixels from the top-left,
 * while node positions are canvas units with y upward; at this size both have the same scale.
 */
#include "support/GameHarness.h"

#include "platform/core/Screen.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

HarnessOptions Bare() {
    HarnessOptions o;
    o.bootGame = false;
    o.fixedDelta = 0.02f;
    return o;
}

GameObject* MakeCanvas() {
    GameObject* o = GameObject::Create("Canvas");
    o->AddComponent<Canvas>();
    o->AddComponent<GraphicRaycaster>();
    return o;
}

// Anchors and pivot stay at their defaults, which put a node at {0, 0} in the middle of its
// parent: a 200x100 one on the 540x960 canvas covers 170..370 across and 430..530 down.
GameObject* MakeNode(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    o->AddComponent<Image>();
    return o;
}

GameObject* MakeFullScreen(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->StretchOverParent();
    o->AddComponent<Image>();
    return o;
}

// Writes every pointer call it gets as "name:kind".
class Recorder : public Behaviour,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    // Not owned, and it must be set before the first pointer call. Recorders may share one list,
    // which then also keeps the order of calls between them.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("end"); }

private:
    void Write(const char* kind) { log->push_back(gameObject()->name() + ":" + kind); }
};

// Lets pointers hit only inside the circle that fits the node's rectangle.
class RoundHitFilter : public Behaviour, public RaycastFilter {
public:
    // The circle is centred on the object's position, so that has to be the middle of the
    // rectangle, and half the width is its radius. For the 100x100 node at {270, 480} the radius
    // is 50: the point {225, 435} is 45 off on both axes, 63.6 away, and fails although it lies
    // inside the square.
    bool IsRaycastLocationValid(Vec2 screen, const CameraView& view) const override {
        const RectTransform* rt = RectOf(gameObject());
        const Vec2 centre = view.WorldToScreen(transform().position());
        const float radius = rt->size().x * 0.5f; // one canvas unit per pixel here
        return std::hypot(screen.x - centre.x, screen.y - centre.y) <= radius;
    }
};

} // namespace

TEST(UiInput, ClicksReachAButtonOnlyWhenNothingBlocksIt) {
    struct Case {
        const char* name;
        bool overlay;
        bool overlayBlocks;
        bool groupInteractable;
        bool buttonInteractable;
        bool buttonEnabled;
        int clicks;
    };
    // After the name come overlay shown, overlay blocking, group interactable, button
    // interactable, button enabled and the clicks expected. An inactive overlay blocks nothing, so
    // its blocking flag has no effect in the rows without one.
    const std::vector<Case> cases = {
        {"free", false, true, true, true, true, 1},
        {"under a blocking group", true, true, true, true, true, 0},
        {"under a group that lets pointers through", true, false, true, true, true, 1},
        {"in a non-interactable group", false, true, false, true, true, 0},
        {"not interactable", false, true, true, false, true, 0},
        {"disabled", false, true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        GameHarness h(Bare());
        Screen::SetSize(540, 960);
        GameObject* canvas = MakeCanvas();
        GameObject* group = GameObject::Create("Group", canvas);
        group->AddComponent<RectTransform>()->StretchOverParent();
        group->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        GameObject* buttonObject = MakeNode("Btn", group, {0, 0}, {200, 100});
        auto* button = buttonObject->AddComponent<Button>();
        button->interactable = c.buttonInteractable;
        button->SetEnabled(c.buttonEnabled);
        int clicks = 0;
        button->AddListener([&clicks] { ++clicks; });
        // Made after the group, so it is the later sibling and lies above the button; the tap at
        // the centre meets it first unless its own group lets pointers through.
        GameObject* overlay = MakeFullScreen("Mask", canvas);
        overlay->AddComponent<CanvasGroup>()->blocksRaycasts = c.overlayBlocks;
        overlay->SetActive(c.overlay);
        h.Step(1);
        h.Tap(270, 480);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(UiInput, PointerRoutingHonoursTheHitFilter) {
    struct Case {
        const char* name;
        Vec2 down;
        Vec2 up;
        std::vector<std::string> calls;
    };
    // The drag goes 50 pixels to {270, 430}, which gives begin and drag, then on to {270, 380},
    // which gives the second drag. Round keeps receiving calls 100 pixels from its centre, so the
    // press decides who gets them, and no click follows. The small slip is about 6.4 pixels, too
    // short to start a drag.
    const std::vector<Case> cases = {
        {"tap in the circle", {270, 480}, {270, 480}, {"Round:down", "Round:up", "Round:click"}},
        {"tap in the corner outside the circle", {225, 435}, {225, 435}, {"Back:down", "Back:up", "Back:click"}},
        {"drag out of the circle",
         {270, 480},
         {270, 380},
         {"Round:down", "Round:begin", "Round:drag", "Round:drag", "Round:up", "Round:end"}},
        {"small slip stays a tap", {270, 480}, {275, 484}, {"Round:down", "Round:up", "Round:click"}},
    };
    for (const Case& c : cases) {
        GameHarness h(Bare());
        Screen::SetSize(540, 960);
        std::vector<std::string> log;
        GameObject* canvas = MakeCanvas();
        GameObject* back = MakeFullScreen("Back", canvas);
        back->AddComponent<Recorder>()->log = &log;
        GameObject* round = MakeNode("Round", canvas, {0, 0}, {100, 100});
        round->AddComponent<Recorder>()->log = &log;
        round->AddComponent<RoundHitFilter>();
        h.Step(1);
        h.PointerDown(c.down.x, c.down.y);
        h.Step(1);
        if (c.up.x != c.down.x || c.up.y != c.down.y) {
            // Half way first, so that a drag arrives as two moves on separate frames.
            h.PointerMove((c.down.x + c.up.x) / 2, (c.down.y + c.up.y) / 2);
            h.Step(1);
            h.PointerMove(c.up.x, c.up.y);
            h.Step(1);
        }
        h.PointerUp(c.up.x, c.up.y);
        h.Step(1);
        EXPECT_EQ(log, c.calls) << c.name;
    }
}

TEST(UiInput, DraggingAListMovesItsContentAndCancelsTheButtonUnderThePointer) {
    GameHarness h(Bare());
    Screen::SetSize(540, 960);
    GameObject* canvas = MakeCanvas();
    auto panel = Template::Load("ui/test/Panel.json");
    ASSERT_NE(panel, nullptr);
    GameObject* root = panel->Instantiate(canvas);
    GameObject* list = root->GetComponent<TemplateInstance>()->Reference("list");
    ASSERT_NE(list, nullptr);
    list->SetActive(true);
    root->FindChild("Ani")->SetActive(false);
    auto* scroll = list->GetComponent<ScrollView>();
    ASSERT_NE(scroll, nullptr);
    // Without inertia the content stops where the pointer leaves it, which makes the scrolled
    // distance exact.
    scroll->inertia = false;
    // A button on the list's content, under the pointer.
    GameObject* item = MakeNode("Item", root->FindChild("List/Content"), {0, 150}, {200, 60});
    int clicks = 0;
    item->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
    h.Step(2);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-4f) << "starts at the top";

    // The list is 200 tall on a 600 tall content, at the bottom of the screen: 740..940.
    h.PointerDown(270, 900);
    h.Step(1);
    h.PointerMove(270, 850);
    h.Step(1);
    h.PointerMove(270, 750);
    h.Step(1);
    // The item has followed the drag to 710..770, so the release at 750 is still over it: the
    // click is cancelled by the drag, not by a miss.
    h.PointerUp(270, 750);
    h.Step(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.625f, 1e-3f) << "150 of 400 scrolled";

    h.PointerDown(270, 900);
    h.Step(1);
    // 800 pixels up is far more than the 250 left to scroll, so the position is clamped at 0. The
    // pointer ends outside the list and the drag still counts.
    h.PointerMove(270, 100);
    h.Step(1);
    h.PointerUp(270, 100);
    h.Step(1);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-3f) << "held at the content's end";
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-3f);
}

TEST(UiInput, TextFieldTakesTypingWhileFocused) {
    GameHarness h(Bare());
    Screen::SetSize(540, 960);
    GameObject* canvas = MakeCanvas();
    auto panel = Template::Load("ui/test/Panel.json");
    ASSERT_NE(panel, nullptr);
    GameObject* root = panel->Instantiate(canvas);
    root->FindChild("Ani")->SetActive(false);
    auto* field = root->GetComponent<TemplateInstance>()->Reference<InputField>("nameField");
    ASSERT_NE(field, nullptr);
    field->gameObject()->SetActive(true);
    std::vector<std::string> ended;
    field->onEndEdit = [&ended](const std::string& text) { ended.push_back(text); };
    h.Step(1);

    UiSystem::SubmitText("ignored");
    EXPECT_EQ(field->text(), "") << "typing before a tap goes nowhere";
    EXPECT_TRUE(root->FindChild("Name/Hint")->activeSelf());

    h.Tap(270, 50); // the field spans 20..80 from the top
    ASSERT_TRUE(field->isFocused());
    UiSystem::SubmitText("Zoë");
    // The limit counts letters, not bytes: Zoë is three letters but four bytes in UTF-8. Five
    // letters of this text still fit and the rest is dropped.
    UiSystem::SubmitText("Alexander");
    EXPECT_EQ(field->text(), "ZoëAlexa") << "eight letters at most";
    field->Backspace();
    EXPECT_EQ(field->text(), "ZoëAlex");
    // The field's own text is current at once; the label and the hint are read after a frame has
    // run.
    h.Step(1);
    EXPECT_EQ(root->FindChild("Name/Text")->GetComponent<Label>()->text, "ZoëAlex");
    EXPECT_FALSE(root->FindChild("Name/Hint")->activeSelf());

    h.PressKey(Key::Enter);
    h.Step(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"ZoëAlex"});

    h.Tap(270, 50);
    // Losing focus ends the edit just as Enter does, so the callback comes a second time.
    h.Tap(270, 600); // elsewhere
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
}
