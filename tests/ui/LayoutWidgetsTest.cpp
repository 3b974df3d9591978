/*
 * Checks layout components by building a small tree of nodes in a `UiWorld`, setting the screen or
 * the scroll position, and comparing the resulting anchors, texts and active flags with worked
 * values. Where a component acts per frame, the harness is stepped first; otherwise the result is
 * read at once. The screen's size, safe area and orientation are static, and so is the rectangle
 * that `SafeAreaRect` panels share, so the tests that depend on them set them before adding the
 * component.
 */
#include "UiWorld.h"

#include "forms/ProgressBar.h"
#include "forms/SafeArea.h"
#include "forms/SafeAreaRect.h"
#include "forms/ScrollRectEx.h"
#include "forms/VisibleScrollRect.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Korvani::Plinthra;
using Engine::GameObject;
using Engine::RectOf;
using Engine::Screen;
using Engine::ScreenOrientation;
using Engine::Vec2;
using Plinthra::Test::UiWorld;

namespace {

std::set<int> ActiveRows(const std::vector<GameObject*>& rows) {
    std::set<int> active;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->activeSelf()) {
            active.insert(static_cast<int>(i));
        }
    }
    return active;
}

} // namespace

TEST(SafeAreaRect, TopComesDownByHalfTheUnsafeBand) {
    struct Case {
        const char* name;
        int w, h;
        float safeHeight;
        ScreenOrientation orientation;
        Vec2 upperAnchor;
    };
    // Upright, the top edge comes down by half of what the safe area leaves out: 2400 - 2300 =
    // 100, half is 50, so the anchor is 2350/2400. Upside down, 2340 - 2200 = 140 gives 2270/2340.
    // Turned clockwise it is the right edge that moves in, by 1000/2400. The remaining cases leave
    // the panel whole.
    const std::vector<Case> cases = {
        {"tall phone with a notch", 1080, 2400, 2300, ScreenOrientation::Portrait, {1, 2350.0f / 2400}},
        {"no unsafe band", 540, 960, 960, ScreenOrientation::Portrait, {1, 1}},
        {"upside down", 1080, 2340, 2200, ScreenOrientation::PortraitUpsideDown, {1, 2270.0f / 2340}},
        {"turned counter-clockwise", 2400, 1080, 1000, ScreenOrientation::LandscapeLeft, {1, 1}},
        {"turned clockwise", 2400, 1080, 1000, ScreenOrientation::LandscapeRight, {1 - 1000.0f / 2400, 1}},
        {"rotation not settled", 1080, 2400, 2300, ScreenOrientation::AutoRotation, {1, 1}},
    };
    for (const Case& c : cases) {
        UiWorld world;
        Screen::SetSize(c.w, c.h);
        Screen::SetSafeArea({0, 0, static_cast<float>(c.w), c.safeHeight});
        Screen::SetOrientation(c.orientation);
        // The rectangle is static and outlives a world, so without this reset later cases would be
        // fitted to the first case's safe area.
        SafeAreaRect::cacheSafeArea = {};
        GameObject* panel = world.Node("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // No frame is stepped before the checks, so the fit has to happen while the component is
        // added.
        panel->AddComponent<SafeAreaRect>();
        EXPECT_NEAR(RectOf(panel)->anchorMax().x, c.upperAnchor.x, 1e-4f) << c.name;
        EXPECT_NEAR(RectOf(panel)->anchorMax().y, c.upperAnchor.y, 1e-4f) << c.name;
        EXPECT_EQ(RectOf(panel)->anchorMin().x, 0) << c.name << ": the lower anchor stays";
        EXPECT_EQ(RectOf(panel)->anchorMin().y, 0) << c.name;
    }
}

TEST(SafeAreaRect, SharesTheFirstRectangleAndForcesPortrait) {
    UiWorld world;
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea({0, 0, 1080, 2300});
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    SafeAreaRect::cacheSafeArea = {};
    GameObject* first = world.Node("First", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    first->AddComponent<SafeAreaRect>();
    // A second panel takes the shared rectangle, whatever the safe area says now.
    Screen::SetSafeArea({0, 0, 1080, 2000});
    GameObject* second = world.Node("Second", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    second->AddComponent<SafeAreaRect>();
    EXPECT_FLOAT_EQ(RectOf(second)->anchorMax().y, 1.0f);
    // Nothing in the test sets portrait, so the turn has to come from the panels during these
    // frames.
    world.harness.Step(2);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(Screen::autorotateToPortrait());
    // Turned to portrait, both panels fit again to the safe area of that moment.
    EXPECT_NEAR(RectOf(first)->anchorMax().y, 2200.0f / 2400, 1e-4f);
    // The safe area is now 2000 high: 400 of 2400 is left out, half of that is 200, hence
    // 2200/2400.
    EXPECT_NEAR(RectOf(second)->anchorMax().y, 2200.0f / 2400, 1e-4f);
    SafeAreaRect::cacheSafeArea = {};
}

TEST(SafeArea, FitsTheSafeAreaOnEachScreenShapeAndRefitsOnChange) {
    struct Case {
        const char* name;
        int w, h;
        Engine::ScreenRect safe;  // pixels from the lower-left corner
        Engine::ScreenRect later; // reported afterwards without turning
    };
    // Each anchor is a pixel edge over the screen size. In the first case the panel runs from
    // 100/2400 to (100 + 2200)/2400 of the height, and after the change from 0 to 2300/2400.
    const std::vector<Case> cases = {
        {"portrait with notch and home bar", 1080, 2400, {0, 100, 1080, 2200}, {0, 0, 1080, 2300}},
        {"full screen", 540, 960, {0, 0, 540, 960}, {0, 0, 540, 900}},
        {"landscape with side cut-out", 2400, 1080, {100, 0, 2200, 1080}, {0, 0, 2300, 1080}},
    };
    for (const Case& c : cases) {
        UiWorld world;
        Screen::SetSize(c.w, c.h);
        Screen::SetSafeArea(c.safe);
        GameObject* panel = world.Node("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        panel->AddComponent<SafeArea>();
        // The first round repeats the area the panel was created with; the second changes it while
        // size and orientation stay, so the panel must notice the new area by itself as frames
        // pass.
        for (const Engine::ScreenRect& area : {c.safe, c.later}) {
            Screen::SetSafeArea(area);
            world.harness.Step(2);
            const auto w = static_cast<float>(c.w);
            const auto h = static_cast<float>(c.h);
            EXPECT_NEAR(RectOf(panel)->anchorMin().x, area.x / w, 1e-5f) << c.name;
            EXPECT_NEAR(RectOf(panel)->anchorMin().y, area.y / h, 1e-5f) << c.name;
            EXPECT_NEAR(RectOf(panel)->anchorMax().x, (area.x + area.width) / w, 1e-5f) << c.name;
            EXPECT_NEAR(RectOf(panel)->anchorMax().y, (area.y + area.height) / h, 1e-5f) << c.name;
        }
    }
}

TEST(ProgressBar, ShowsWholePercentsRoundedHalfToEven) {
    struct Case {
        float progress;
        const char* text;
        float slider;
    };
    // 0.375 and 0.625 are exact in binary, so 37.5 and 62.5 are true halves: one goes up to 38,
    // the other down to 62. For 1.2 the text says 120% while the slider is clamped to 1.
    const std::vector<Case> cases = {
        {0.0f, "0%", 0.0f},       {0.004f, "0%", 0.004f}, {0.375f, "38%", 0.375f}, {0.625f, "62%", 0.625f},
        {0.999f, "100%", 0.999f}, {1.0f, "100%", 1.0f},   {1.2f, "120%", 1.0f},
    };
    UiWorld world;
    GameObject* bar = world.Node("Bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 30});
    GameObject* fill = world.Node("Fill", bar, {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    GameObject* text = world.Node("Text", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* slider = bar->AddComponent<Engine::Slider>();
    slider->fillRect = RectOf(fill);
    auto* label = text->AddComponent<Engine::Label>();
    auto* progress = bar->AddComponent<ProgressBar>();
    progress->slider = slider;
    progress->progressText = label;
    for (const Case& c : cases) {
        progress->SetProgress(c.progress);
        EXPECT_EQ(label->text, c.text) << c.progress;
        EXPECT_FLOAT_EQ(slider->value(), c.slider) << c.progress;
        EXPECT_FLOAT_EQ(RectOf(fill)->anchorMax().x, c.slider) << "the fill follows " << c.progress;
    }
    progress->SetProgress(0.3f, "Loading tables");
    EXPECT_EQ(label->text, "Loading tables");
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
}

TEST(VisibleScrollRect, KeepsOnlyTheRowsInTheViewportActive) {
    struct Case {
        const char* name;
        Direction direction;
        float scrolled; // the content's anchored position along the list
        std::set<int> active;
    };
    // Row i covers 10 + 110i to 110 + 110i. Unscrolled, the viewport shows 0 to 500, so row 4 (450
    // to 550) is partly visible and row 5 (from 560) is not. Scrolled by 330 it shows 330 to 830:
    // row 2 ends exactly at 330 and is off, row 7 (780 to 880) is on. Sideways scrolling is
    // negative because the content moves left.
    const std::vector<Case> cases = {
        {"vertical at the top", Direction::Vertical, 0, {0, 1, 2, 3, 4}},
        {"vertical scrolled 330", Direction::Vertical, 330, {3, 4, 5, 6, 7}},
        {"horizontal at the start", Direction::Horizontal, 0, {0, 1, 2, 3, 4}},
        {"horizontal scrolled 330", Direction::Horizontal, -330, {3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        UiWorld world;
        const bool vertical = c.direction == Direction::Vertical;
        // A 500-unit viewport over ten 100-unit rows, 10 apart.
        GameObject* view = world.Node("List", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                      vertical ? Vec2{300, 500} : Vec2{500, 300});
        GameObject* content = vertical ? world.Node("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1110})
                                       : world.Node("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1110, 0});
        GameObject* header = world.Node("Header", content, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {10, 10});
        std::vector<GameObject*> rows;
        for (int i = 0; i < 10; ++i) {
            const float at = 10.0f + 110.0f * static_cast<float>(i);
            rows.push_back(vertical ? world.Node("Row", content, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -at}, {300, 100})
                                    : world.Node("Row", content, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {at, 0}, {100, 300}));
        }
        auto* list = view->AddComponent<VisibleScrollRect>();
        list->content = RectOf(content);
        // The header is a child of the content like the rows, so it has to be named here to stay
        // out of `elements()` and remain active when scrolled away.
        list->ExcludeElement = header;
        list->ListingDirection = c.direction;
        list->horizontal = !vertical;
        list->vertical = vertical;
        list->inertia = false;
        // Must match the rows' layout, 100 long and 10 apart; for a horizontal list `Height` holds
        // the row's width.
        list->Height = 100;
        list->Interval = 10;
        // The list collects its rows in these frames, so they have to exist before this point.
        world.harness.Step(2);
        ASSERT_EQ(list->elements().size(), rows.size()) << c.name << ": every row but the header";
        vertical ? RectOf(content)->SetAnchoredY(c.scrolled) : RectOf(content)->SetAnchoredX(c.scrolled);
        // Refreshed by hand because the position was set on the content directly, not through the
        // list.
        list->RefreshScrollView();
        EXPECT_EQ(ActiveRows(rows), c.active) << c.name;
        EXPECT_TRUE(header->activeSelf()) << c.name;
    }
}

TEST(VisibleScrollRect, RefreshesWhenScrolledAndLeavesLaterRowsAlone) {
    UiWorld world;
    GameObject* view = world.Node("List", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 500});
    GameObject* content = world.Node("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1110});
    std::vector<GameObject*> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(world.Node("Row", content, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                  {0, -(10.0f + 110.0f * static_cast<float>(i))}, {300, 100}));
    }
    auto* list = view->AddComponent<VisibleScrollRect>();
    list->content = RectOf(content);
    list->inertia = false;
    list->Height = 100;
    list->Interval = 10;
    world.harness.Step(2);
    EXPECT_EQ(ActiveRows(rows), (std::set<int>{0, 1, 2, 3, 4}));
    GameObject* late = world.Node("Late", content, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -5000}, {300, 100});
    // 1110 - 500 = 610, so the window is 610 to 1110: row 4 ends at 550 and row 5 (560 to 660) is
    // still partly in. No `RefreshScrollView` call follows, so scrolling through the list has to
    // refresh it.
    list->SetNormalizedPosition({0, 0}); // to the bottom: 610 scrolled
    EXPECT_EQ(ActiveRows(rows), (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_TRUE(late->activeSelf()) << "a row added after the first frame is not managed";
}

TEST(ScrollRectEx, SendsSidewaysDragsInsideAndUpDownDragsOutside) {
    struct Case {
        const char* name;
        bool nested;
        Vec2 from, to;
        bool innerMoves, outerMoves;
    };
    // A drag belongs to the axis it covers more of: 200 sideways against 10 down goes to the inner
    // list, 200 up against 10 sideways to the outer one. Pointer y grows downwards, so 250 to 50
    // is upwards. Each press starts on the inner list, which fills the top 300 units.
    const std::vector<Case> cases = {
        {"sideways, nested", true, {400, 150}, {200, 160}, true, false},
        {"up, nested", true, {270, 250}, {280, 50}, false, true},
        {"sideways, alone", false, {400, 150}, {200, 160}, true, false},
    };
    for (const Case& c : cases) {
        UiWorld world;
        Screen::SetSize(540, 960);
        GameObject* outer = world.Node("Outer", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        GameObject* outerContent = world.Node("OuterContent", outer, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3000});
        auto* outerView = outer->AddComponent<Engine::ScrollView>();
        outerView->content = RectOf(outerContent);
        outerView->inertia = false;
        GameObject* inner = world.Node("Inner", outerContent, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300});
        GameObject* innerContent =
            world.Node("InnerContent", inner, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {2000, 0}, true);
        auto* innerView = inner->AddComponent<Engine::ScrollView>();
        innerView->content = RectOf(innerContent);
        innerView->horizontal = true;
        innerView->vertical = false;
        innerView->inertia = false;
        auto* ex = inner->AddComponent<ScrollRectEx>();
        // Without `Init` there is no outer list to pass drags to, and the inner one must scroll
        // just the same.
        if (c.nested) {
            ex->Init(outerView);
        }
        world.harness.Step(2);
        const Vec2 innerStart = RectOf(innerContent)->anchoredPosition();
        const Vec2 outerStart = RectOf(outerContent)->anchoredPosition();

        world.harness.PointerDown(c.from.x, c.from.y);
        world.harness.Step(1);
        // Four moves of a quarter each, one per frame; the first case goes through x 350, 300, 250
        // and 200.
        for (int step = 1; step <= 4; ++step) {
            const float f = static_cast<float>(step) / 4.0f;
            world.harness.PointerMove(c.from.x + (c.to.x - c.from.x) * f, c.from.y + (c.to.y - c.from.y) * f);
            world.harness.Step(1);
        }
        world.harness.PointerUp(c.to.x, c.to.y);
        world.harness.Step(1);

        const float innerMoved = RectOf(innerContent)->anchoredPosition().x - innerStart.x;
        const float outerMoved = RectOf(outerContent)->anchoredPosition().y - outerStart.y;
        // Only a little over 50 of the 200 pixels is asked for, which leaves room for movement
        // used up before a drag is recognised.
        EXPECT_EQ(innerMoved < -50, c.innerMoves) << c.name << ": inner moved " << innerMoved;
        EXPECT_EQ(outerMoved > 50, c.outerMoves) << c.name << ": outer moved " << outerMoved;
        if (!c.innerMoves) {
            EXPECT_EQ(innerMoved, 0) << c.name;
        }
        if (!c.outerMoves) {
            EXPECT_EQ(outerMoved, 0) << c.name;
        }
        EXPECT_TRUE(innerView->enabled() && outerView->enabled()) << c.name << ": both on after the drag";
    }
}
