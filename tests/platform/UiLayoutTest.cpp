/*
 * Checks where interface nodes land on the screen, which of them a pixel hits, what images draw,
 * and how many nodes a layout pass visits. The usual path is to build a canvas and nodes with the
 * helpers, run a frame so that layout takes place, then read a node's corners through a camera
 * view and compare them as a box in pixels. Canvas positions have y upward and screen boxes have y
 * downward, so the expected numbers turn the sign round. After a change of size or shape the tests
 * step again before they measure.
 */
#include "support/GameHarness.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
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

// Passing false for pointers leaves the raycaster off, which takes the whole canvas out of hit
// testing.
GameObject* MakeCanvas(const std::string& name, int order, bool pointers = true) {
    GameObject* o = GameObject::Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = order;
    if (pointers) {
        o->AddComponent<GraphicRaycaster>();
    }
    return o;
}

// The size is added to the span between the anchors: {-40, 100} between {0, 0} and {1, 0} on a 540
// wide canvas gives 500x100. When both anchors are the same point it is the size itself. The
// position is the offset of the pivot from the anchors.
GameObject* MakeNode(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                     Vec2 position, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    o->AddComponent<Image>();
    return o;
}

// Where the node lands on screen, in game pixels from the top-left.
RectF ScreenBox(GameObject* o, const CameraView& view) {
    // Corner 0 is the lower left and corner 2 the upper right. Screen y grows downward, so the top
    // of the box comes from the upper corner and the height is lower minus upper: for a 100x50
    // node in the middle of 540x960, 505 - 455 = 50.
    Vec3 c[4];
    RectOf(o)->GetWorldCorners(c);
    const Vec2 lowerLeft = view.WorldToScreen(c[0]);
    const Vec2 upperRight = view.WorldToScreen(c[2]);
    return {lowerLeft.x, upperRight.y, upperRight.x - lowerLeft.x, lowerLeft.y - upperRight.y};
}

void ExpectBox(const RectF& got, const RectF& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

} // namespace

TEST(UiLayout, AnchorsAndPivotsHoldAcrossTwoScreenSizes) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        RectF onSmall; // 540 x 960
        RectF onTall;  // 720 x 1600, after the resize
    };
    // Bottom band: 540 - 40 = 500 wide, with its lower edge 30 above the screen's, so its top is
    // 960 - 30 - 100 = 830, and 1600 - 130 = 1470 on the tall screen. Left middle: a pivot at a
    // quarter of the height 80 leaves 20 below it and 60 above, so the top is 480 - 60 = 420, then
    // 800 - 60 = 740.
    const std::vector<Case> cases = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {220, 455, 100, 50},
         {310, 775, 100, 50}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {80, 40}, {450, 20, 80, 40}, {630, 20, 80, 40}},
        {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 100}, {20, 830, 500, 100}, {20, 1470, 680, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {10, 10, 520, 940},
         {10, 10, 700, 1580}},
        {"left middle, pivot off centre",
         {0, 0.5f},
         {0, 0.5f},
         {0, 0.25f},
         {16, 0},
         {60, 80},
         {16, 420, 60, 80},
         {16, 740, 60, 80}},
    };
    GameHarness h(Bare());
    Screen::SetSize(540, 960);
    GameObject* canvas = MakeCanvas("Canvas", 0);
    std::vector<GameObject*> nodes;
    for (const Case& c : cases) {
        nodes.push_back(MakeNode(c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size));
    }
    h.Step(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ExpectBox(ScreenBox(nodes[i], CameraView::Default()), cases[i].onSmall, std::string(cases[i].name) + " small");
    }
    // Nothing but the screen changes here. The same nodes are measured again, so their new boxes
    // follow from the anchors alone, and the anchored positions must come through unchanged.
    Screen::SetSize(720, 1600);
    h.Step(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ExpectBox(ScreenBox(nodes[i], CameraView::Default()), cases[i].onTall, std::string(cases[i].name) + " tall");
        EXPECT_NEAR(RectOf(nodes[i])->anchoredPosition().x, cases[i].position.x, 1e-3f) << cases[i].name;
        EXPECT_NEAR(RectOf(nodes[i])->anchoredPosition().y, cases[i].position.y, 1e-3f) << cases[i].name;
    }
}

TEST(UiLayout, ReferenceResolutionScalesTheCanvasByWidth) {
    GameHarness h(Bare());
    struct Case {
        int w, h;
        float side; // on-screen size of a 100-unit square
    };
    // With a match of 0 the scale is the screen width over 720: 540 gives 0.75, 720 gives 1 and
    // 1080 gives 1.5. The 720x1600 row tells width from height, since scaling by height would give
    // 1600 / 1280 = 1.25 and a side of 125; in the other two rows both ratios agree.
    for (const Case& c : {Case{540, 960, 75}, Case{720, 1600, 100}, Case{1080, 1920, 150}}) {
        Screen::SetSize(c.w, c.h);
        GameObject* canvas = MakeCanvas("Canvas", 0);
        auto* cv = canvas->GetComponent<Canvas>();
        cv->referenceResolution = {720, 1280};
        cv->matchWidthOrHeight = 0;
        // Anchors and pivot share the lower right corner, so a larger scale grows the square up
        // and to the left and leaves its edges on the screen's.
        GameObject* square = MakeNode("Square", canvas, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
        h.Step(1);
        const RectF box = ScreenBox(square, CameraView::Default());
        EXPECT_NEAR(box.w, c.side, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(box.x + box.w, static_cast<float>(c.w), 0.01f) << "stays on the right edge";
        EXPECT_NEAR(box.y + box.h, static_cast<float>(c.h), 0.01f) << "stays on the bottom edge";
        // Gone before the next size, so each round measures a canvas that has seen no other
        // resolution.
        GameObject::Destroy(canvas);
        h.Step(1);
    }
}

TEST(UiLayout, CanvasFollowsTheCameraBetweenWorldAndScreen) {
    GameHarness h(Bare());
    Screen::SetSize(540, 960);
    GameObject* camObject = GameObject::Create("UICamera");
    auto* camera = camObject->AddComponent<Camera>();
    camObject->transform().localPosition = {1, 2, -10};
    GameObject* canvas = MakeCanvas("Canvas", 0);
    canvas->GetComponent<Canvas>()->worldCamera = camera;
    GameObject* node = MakeNode("Node", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 0}, {10, 10});
    h.Step(1);
    // Orthographic size 5 over 960 pixels: 96 canvas units are one world unit.
    const Vec3 world = node->transform().position();
    // The camera stands at x 1 and the node one world unit to its right; with no vertical offset
    // the node shares the camera's y.
    EXPECT_NEAR(world.x, 2.0f, 1e-4f);
    EXPECT_NEAR(world.y, 2.0f, 1e-4f);
    // The way back to pixels: 270 + 96 = 366 across, and the middle of the screen down.
    const Vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, 366.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 480.0f, 1e-3f);
    // Pixel {0, 0} is the top-left corner, 270 / 96 = 2.8125 units left of the camera and 480 / 96
    // = 5 above it, hence 2 + 5 = 7.
    const Vec3 back = camera->ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(back.x, 1.0f - 2.8125f, 1e-4f);
    EXPECT_NEAR(back.y, 7.0f, 1e-4f);
    // The node is 10 wide and covers 361..371 across, so the middle of the screen, where the
    // camera looks, hits nothing.
    EXPECT_EQ(UiSystem::Raycast({366, 480}), node);
    EXPECT_EQ(UiSystem::Raycast({270, 480}), nullptr);
}

TEST(UiLayout, HitTestingFollowsSortingOrderAndSiblingOrder) {
    GameHarness h(Bare());
    Screen::SetSize(540, 960);
    const Vec2 c{0.5f, 0.5f};
    GameObject* a = MakeCanvas("A", 0);
    GameObject* aFull = MakeNode("A_Full", a, {0, 0}, {1, 1}, c, {0, 0}, {0, 0});
    GameObject* nested = GameObject::Create("A_Nested", a);
    nested->AddComponent<RectTransform>()->StretchOverParent();
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    // The override takes this subtree out of A's order: at 10 it lies above B's 5, although its
    // parent canvas has 0. It has no raycaster of its own; the one on A serves it.
    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortingOrder = 10;
    GameObject* aTop = MakeNode("A_Top", nested, c, c, c, {0, 0}, {50, 50});
    GameObject* inline_ = GameObject::Create("A_Inline", a);
    inline_->AddComponent<RectTransform>()->StretchOverParent();
    inline_->AddComponent<Canvas>()->sortingOrder = 99; // no override: draws with A
    // {-170, -320} from the middle is {270 - 170, 480 + 320}, so this node is centred on the probe
    // at {100, 800}.
    GameObject* aLow = MakeNode("A_Low", inline_, c, c, c, {-170, -320}, {60, 60});

    GameObject* b = MakeCanvas("B", 5);
    GameObject* bSmall = MakeNode("B_Small", b, c, c, c, {0, 0}, {100, 100});
    GameObject* bLeft = MakeNode("B_Left", b, c, c, c, {-150, 0}, {80, 80});
    GameObject* bLeftOver = MakeNode("B_LeftOver", b, c, c, c, {-150, 0}, {80, 80});
    bLeftOver->GetComponent<Image>()->raycastTarget = true;

    GameObject* deaf = MakeCanvas("C", 20, false); // no raycaster: never hit
    MakeNode("C_Full", deaf, {0, 0}, {1, 1}, c, {0, 0}, {0, 0});
    h.Step(1);

    struct Probe {
        Vec2 at;
        std::vector<GameObject*> hits;
    };
    // Hits are listed from the top down. At {270, 480} the nested canvas (10) comes before B (5)
    // and A (0); at x 310 the 50 wide A_Top, which ends at 295, drops out. At {120, 480} two
    // siblings of the same size and place overlap, and the later one comes first.
    const std::vector<Probe> probes = {
        {{270, 480}, {aTop, bSmall, aFull}}, {{310, 480}, {bSmall, aFull}},           {{50, 50}, {aFull}},
        {{100, 800}, {aLow, aFull}},         {{120, 480}, {bLeftOver, bLeft, aFull}},
    };
    for (const Probe& p : probes) {
        std::vector<GameObject*> got;
        for (const RaycastResult& r : UiSystem::RaycastAll(p.at)) {
            got.push_back(r.gameObject);
        }
        EXPECT_EQ(got, p.hits) << "at " << p.at.x << "," << p.at.y;
    }
    // No frame runs before the raycasts below, so hit testing has to use the sibling and sorting
    // order as they stand at the call.
    bLeftOver->SetAsFirstSibling();
    EXPECT_EQ(UiSystem::Raycast({120, 480}), bLeft) << "the later sibling is on top";
    // 1 is below B's 5 but still above A's 0.
    nestedCanvas->sortingOrder = 1;
    EXPECT_EQ(UiSystem::Raycast({270, 480}), bSmall) << "a lowered canvas goes beneath";
}

TEST(UiLayout, FilledAndGreyedImagesDrawTheRightPartOfTheirSprite) {
    HarnessOptions o = Bare();
    // The checks read drawn pixels, so this test asks for rendering on top of the bare options.
    o.render = true;
    GameHarness h(o);
    Renderer* renderer = h.runtime().renderer();
    ASSERT_NE(renderer, nullptr);
    // Red on the top half, blue on the bottom half.
    std::vector<std::uint32_t> pixels(100 * 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(y < 50 ? 255 : 0), 0,
                                          static_cast<std::uint8_t>(y < 50 ? 0 : 255), 255};
            // Copying the four bytes keeps them in the order red, green, blue, alpha in memory,
            // whatever the byte order of the machine.
            std::memcpy(&pixels[static_cast<std::size_t>(y) * 100 + x], rgba, 4);
        }
    }
    const SpritePtr sprite = Sprite::FromPixels("halves", *renderer, 100, 100, pixels.data());
    struct Probe {
        int x, y;
        Color want; // alpha 0: the background, nothing drawn
    };
    struct Case {
        const char* name;
        ImageType type;
        FillMethod method;
        // The meaning depends on the method, as the rows show: 0 is the left and 1 the right for
        // Horizontal, 0 the bottom and 1 the top for Vertical, and 0 the bottom and 2 the top for
        // Radial360.
        FillOrigin origin;
        // The share of the image drawn, counted from the origin: a quarter from the left covers
        // 220..245, so the probe at 230 is drawn and the one at 260 is not. A Simple image ignores
        // it: in the first row 0.3 would end at 250, yet the probes at 270 are expected in full
        // colour.
        float amount;
        bool grey;
        // Three quarters clockwise from the bottom sweep the lower left, upper left and upper
        // right, which leaves {300, 510} in the lower right empty. The greyed values 76 and 29
        // match the usual luma weights for pure red and pure blue, 0.299 * 255 and 0.114 * 255.
        std::vector<Probe> probes;
    };
    constexpr Color kRed{255, 0, 0, 255};
    constexpr Color kBlue{0, 0, 255, 255};
    constexpr Color kNone{0, 0, 0, 0};
    // The image covers 220..320 across and 430..530 down.
    const std::vector<Case> cases = {
        {"whole", ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, false, {{270, 450, kRed}, {270, 510, kBlue}}},
        {"lower half", ImageType::Filled, FillMethod::Vertical, 0, 0.5f, false, {{270, 510, kBlue}, {270, 450, kNone}}},
        {"upper half", ImageType::Filled, FillMethod::Vertical, 1, 0.5f, false, {{270, 450, kRed}, {270, 510, kNone}}},
        {"left quarter",
         ImageType::Filled,
         FillMethod::Horizontal,
         0,
         0.25f,
         false,
         {{230, 450, kRed}, {260, 450, kNone}}},
        {"right quarter",
         ImageType::Filled,
         FillMethod::Horizontal,
         1,
         0.25f,
         false,
         {{310, 510, kBlue}, {280, 510, kNone}}},
        {"quarter turn from the top, clockwise",
         ImageType::Filled,
         FillMethod::Radial360,
         2,
         0.25f,
         false,
         {{300, 450, kRed}, {240, 450, kNone}, {300, 510, kNone}}},
        {"three quarters from the bottom, clockwise",
         ImageType::Filled,
         FillMethod::Radial360,
         0,
         0.75f,
         false,
         {{240, 510, kBlue}, {240, 450, kRed}, {300, 450, kRed}, {300, 510, kNone}}},
        {"greyed",
         ImageType::Simple,
         FillMethod::Horizontal,
         0,
         1,
         true,
         {{270, 450, Color{76, 76, 76, 255}}, {270, 510, Color{29, 29, 29, 255}}}},
    };
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* node = MakeNode("Picture", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* image = node->GetComponent<Image>();
    image->sprite = sprite;
    for (const Case& c : cases) {
        // One image serves all the rows, so every property is written each time, the material
        // included; otherwise a row would inherit settings from the one before.
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        image->material = c.grey ? UiMaterial::Grey() : nullptr;
        h.Step(1);
        const std::vector<std::uint8_t> px = renderer->ReadPixels();
        const std::vector<std::uint8_t> clear = {18, 22, 40}; // the frame's background
        for (const Probe& p : c.probes) {
            // Rows are 540 pixels wide, start at the top and hold four bytes a pixel: {270, 450}
            // begins at (450 * 540 + 270) * 4 = 973080.
            const std::size_t i = (static_cast<std::size_t>(p.y) * 540 + static_cast<std::size_t>(p.x)) * 4;
            const int r = px[i], g = px[i + 1], b = px[i + 2];
            const Color want = p.want.a == 0 ? Color{clear[0], clear[1], clear[2], 255} : p.want;
            EXPECT_NEAR(r, want.r, 3) << c.name << " at " << p.x << "," << p.y;
            EXPECT_NEAR(g, want.g, 3) << c.name << " at " << p.x << "," << p.y;
            EXPECT_NEAR(b, want.b, 3) << c.name << " at " << p.x << "," << p.y;
        }
    }
}

// A tree whose parents change after it was laid out ends where a tree built in the changed shape lies: the
// children of a resized, re-anchored, re-pivoted or moved parent (or grandparent, or one switched off
// meanwhile) keep their anchored positions.
TEST(UiLayout, ChangedParentsPlaceTheirChildrenAsATreeBuiltThatWay) {
    struct Case {
        const char* name;
        std::function<void(RectTransform& outer, RectTransform& inner)> change;
        // Makes the change while inner is inactive, so that its subtree has to catch up once it is
        // switched on again.
        bool offMeanwhile = false;
    };
    // For "inner grows", inner goes from 220x300 to 260x390 around {275, 485}, so its upper right
    // corner moves from {385, 335} to {405, 290}. The corner node, 10 in and 20 down from there,
    // must move from {325, 355} to {345, 310}. The last row destroys outer's component and not its
    // object, so the children stay in the tree under a parent without a rectangle.
    const std::vector<Case> cases = {
        {"inner grows",
         [](RectTransform&, RectTransform& inner) {
             inner.SetSizeDelta(inner.sizeDelta() + Vec2{40, 90});
         }},
        {"inner stretches",
         [](RectTransform&, RectTransform& inner) {
             inner.SetAnchors({0, 0}, {1, 0.5f});
         }},
        {"inner pivot moves",
         [](RectTransform&, RectTransform& inner) {
             inner.SetPivot({0, 1});
         }},
        {"outer shrinks",
         [](RectTransform& outer, RectTransform&) {
             outer.SetSizeDelta({300, 420});
         }},
        {"outer moves",
         [](RectTransform& outer, RectTransform&) {
             outer.SetAnchoredPosition({-30, 55});
         }},
        {"inner resized while switched off",
         [](RectTransform&, RectTransform& inner) {
             inner.SetSizeDelta({10, 200});
         },
         true},
        {"inner moves under the canvas",
         [](RectTransform& outer, RectTransform& inner) {
             inner.gameObject()->SetParent(outer.gameObject()->parent(), false);
         }},
        {"outer re-anchored while inner is switched off",
         [](RectTransform& outer, RectTransform&) {
             outer.SetAnchors({0, 0}, {1, 1});
             outer.SetSizeDelta({-100, -200});
         },
         true},
        {"outer loses its rectangle", [](RectTransform& outer, RectTransform&) { GameObject::Destroy(&outer); }},
    };
    // corner hangs on inner's upper right point and leaf stretches along corner's lower edge, so a
    // change to inner has to carry through two levels, and one to outer through three.
    struct Tree {
        GameObject* outer;
        GameObject* inner;
        GameObject* corner;
        GameObject* leaf;
    };
    const auto build = [](GameObject* canvas, const std::string& tag, const Case* changeFirst) {
        Tree t{};
        t.outer = MakeNode(tag + "outer", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
        t.inner = MakeNode(tag + "inner", t.outer, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {5, -5}, {20, 0});
        // Made before corner and leaf exist and before a frame has run, so those two are never
        // laid out under the old shape. That is what makes this tree the reference.
        if (changeFirst != nullptr) {
            changeFirst->change(*RectOf(t.outer), *RectOf(t.inner));
        }
        t.corner = MakeNode(tag + "corner", t.inner, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 30});
        t.leaf = MakeNode(tag + "leaf", t.corner, {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {-6, 12});
        return t;
    };
    for (const Case& c : cases) {
        GameHarness h(Bare());
        Screen::SetSize(540, 960);
        GameObject* canvas = MakeCanvas("Canvas", 0);
        const Tree changed = build(canvas, "changed ", nullptr);
        h.Step(1);
        // The frame after switching off lets the pass settle without inner, and the one after the
        // change runs while inner is still inactive.
        if (c.offMeanwhile) {
            changed.inner->SetActive(false);
            h.Step(1);
        }
        c.change(*RectOf(changed.outer), *RectOf(changed.inner));
        h.Step(1);
        if (c.offMeanwhile) {
            changed.inner->SetActive(true);
            h.Step(1);
        }
        // Shares the canvas with the changed tree. Neither lies inside the other, so they can
        // overlap without moving each other.
        const Tree fresh = build(canvas, "fresh ", &c);
        h.Step(1);
        for (auto [got, want] : {std::pair{changed.corner, fresh.corner}, std::pair{changed.leaf, fresh.leaf}}) {
            ExpectBox(ScreenBox(got, CameraView::Default()), ScreenBox(want, CameraView::Default()),
                      std::string(c.name) + ": " + want->name());
        }
        // Equal boxes alone would not show that the anchored position was left as set, so the
        // value is checked too.
        EXPECT_NEAR(RectOf(changed.corner)->anchoredPosition().x, -10, 1e-3f) << c.name;
        EXPECT_NEAR(RectOf(changed.corner)->anchoredPosition().y, -20, 1e-3f) << c.name;
    }
}

// The layout pass goes only where something changed: a frame after a settled one lays out no node, and a
// change reaches the changed rectangle's subtree and the path down to it, not its siblings.
TEST(UiLayout, ALayoutPassVisitsOnlyWhatChanged) {
    GameHarness h(Bare());
    Screen::SetSize(540, 960);
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* outer = MakeNode("outer", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
    GameObject* inner = MakeNode("inner", outer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    GameObject* leaf = MakeNode("leaf", inner, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30});
    // A large sibling of inner: a pass that strayed into it would add 201 visits and could not be
    // mistaken for a small miscount.
    GameObject* crowd = MakeNode("crowd", outer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    for (int i = 0; i < 200; ++i) {
        MakeNode("member", crowd, {0, 0}, {0, 0}, {0, 0}, {float(i), 0}, {10, 10});
    }
    // Lets the first full layout finish, so that the rows start from a settled tree.
    h.Step(2);
    struct Case {
        const char* name;
        std::function<void()> change;
        // Counted from outer down, without the canvas: resizing the leaf visits outer, inner and
        // leaf, 3 in all. A new node under the leaf makes it 4, and the crowd makes 1 + 1 + 200 =
        // 202.
        std::uint64_t visits; // the objects the next frame lays out
    };
    // The rows run in order on one tree and build on each other: inner can be switched on because
    // the row before switched it off, and the box at the end depends on the moves and sizes set
    // along the way. Reordering them changes the counts.
    const std::vector<Case> cases = {
        {"nothing", [] {}, 0},
        {"the same size written again",
         [&] {
             RectOf(inner)->SetSizeDelta({-20, -20});
         },
         0},
        {"an anchored move",
         [&] {
             // Moves the leaf without resizing anything, so no layout visit is due. The new
             // position still has to take effect, as the final box includes the 8.
             RectOf(leaf)->SetAnchoredPosition({-8, -8});
         },
         0},
        {"the leaf resized",
         [&] {
             RectOf(leaf)->SetSize({40, 40});
         },
         3},
        {"inner resized",
         [&] {
             RectOf(inner)->SetSizeDelta({-30, -30});
         },
         3},
        {"inner switched off", [&] { inner->SetActive(false); }, 0},
        {"inner switched on", [&] { inner->SetActive(true); }, 3},
        {"a new node under the leaf",
         [&] {
             (void)MakeNode("new", leaf, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
         },
         4},
        {"the crowd resized",
         [&] {
             RectOf(crowd)->SetSizeDelta({-2, -2});
         },
         202},
    };
    for (const Case& c : cases) {
        c.change();
        // Read after the change, so the difference covers the frame alone and not work done inside
        // the setters.
        const std::uint64_t before = UiSystem::layoutVisits();
        h.Step(1);
        EXPECT_EQ(UiSystem::layoutVisits() - before, c.visits) << c.name;
        // The second frame shows that the first one cleared what the change had marked; a mark
        // left behind would be paid for again each frame.
        const std::uint64_t settled = UiSystem::layoutVisits();
        h.Step(1);
        EXPECT_EQ(UiSystem::layoutVisits(), settled) << "a frame after " << c.name;
    }
    // What the player sees after all of it: the leaf in the resized inner's upper-right corner.
    const RectF box = ScreenBox(leaf, CameraView::Default());
    // inner is 400 - 30 = 370 by 600 - 30 = 570, so its upper right corner lies 185 right of and
    // 285 above the middle. With the offset of 8 and the size of 40 the leaf starts at {407, 203}.
    ExpectBox(box, {270 + 185 - 8 - 40, 480 - 285 + 8, 40, 40}, "the leaf");
}
