// A window frame that would show the same picture as the one on screen is not drawn again; anything the player
// would see change is.
#include "UiWorld.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Plinthra::Test::BareUi;
using Plinthra::Test::HarnessOptions;
using Plinthra::Test::UiWorld;

namespace {

// The first test below asserts that the renderer is not headless, so the window is asked for on
// top of the rendering that BareUi(true) turns on.
HarnessOptions InAWindow() {
    HarnessOptions o = BareUi(true);
    o.window = true;
    return o;
}

Engine::SpritePtr Plain(Engine::Renderer& renderer, std::uint32_t rgba) {
    // Sixteen pixels fill the 4 by 4 sprite. A second call with another colour gives a new sprite
    // of the same name and size, so the pixels are what differs when a case swaps one for the
    // other.
    const std::vector<std::uint32_t> pixels(16, rgba);
    return Engine::Sprite::FromPixels("plain", renderer, 4, 4, pixels.data());
}

// A picture and a label at rest on the screen.
struct StillScreen {
    StillScreen() {
        renderer = world.harness.runtime().renderer();
        picture = world.Node("Picture", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {80, 80}, true);
        picture->GetComponent<Engine::Image>()->sprite = Plain(*renderer, 0xFF0000FFu);
        text = world.Node("Text", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {300, 100});
        label = text->AddComponent<Engine::Label>();
        label->fontSize = 40;
        label->SetText("Play");
    }

    UiWorld world{InAWindow()};
    Engine::Renderer* renderer = nullptr;
    Engine::GameObject* picture = nullptr;
    Engine::GameObject* text = nullptr;
    Engine::Label* label = nullptr;
};

} // namespace

TEST(StillWindowFrame, OnlyAChangedPictureIsDrawnAndPresented) {
    struct Case {
        const char* name;
        std::function<void(StillScreen&)> change;
        // True when the change must cost exactly one more presented frame, false when it must cost
        // none.
        bool presented;
    };
    const Case cases[] = {
        {"nothing changes", [](StillScreen&) {}, false},
        {"the label's text", [](StillScreen& s) { s.label->SetText("Stop"); }, true},
        {"the label's colour",
         [](StillScreen& s) {
             s.label->color = Engine::Color{255, 230, 40, 255};
         },
         true},
        {"the picture moves by a pixel",
         [](StillScreen& s) {
             s.picture->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({1, 200});
         },
         true},
        {"the picture fades a little", [](StillScreen& s) { s.picture->GetComponent<Engine::Image>()->color.a = 250; },
         true},
        {"the picture's pixels are made anew",
         [](StillScreen& s) { s.picture->GetComponent<Engine::Image>()->sprite = Plain(*s.renderer, 0xFF00FF00u); },
         true},
        {"the picture is hidden", [](StillScreen& s) { s.picture->SetActive(false); }, true},
        {"a frame is asked for", [](StillScreen& s) { s.world.harness.runtime().RequestDraw(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen per case keeps a change such as the hidden picture from leaking into the
        // next one.
        StillScreen screen;
        ASSERT_NE(screen.renderer, nullptr);
        ASSERT_FALSE(screen.renderer->IsHeadless());
        screen.world.harness.Step(3);
        // Taken as a baseline, since the number of presents in the first three steps is left open
        // as long as there is at least one.
        const std::uint64_t settled = screen.renderer->PresentedFrames();
        EXPECT_GE(settled, 1u) << "the first frame is presented";
        // Without this still stretch, a screen that kept redrawing by itself could pass the check
        // for one more frame after the change.
        screen.world.harness.Step(3);
        EXPECT_EQ(screen.renderer->PresentedFrames(), settled) << "a still screen is not presented again";

        c.change(screen);
        // A single step, so the change has to show in the very next frame and not some frames
        // later.
        screen.world.harness.Step(1);
        EXPECT_EQ(screen.renderer->PresentedFrames(), settled + (c.presented ? 1 : 0));
        screen.world.harness.Step(3);
        EXPECT_EQ(screen.renderer->PresentedFrames(), settled + (c.presented ? 1 : 0))
            << "once drawn, the changed screen is still again";
    }
}

// What the window keeps showing while frames are skipped is the last picture drawn.
TEST(StillWindowFrame, SkippedFramesKeepTheLastPicture) {
    StillScreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    screen.world.harness.Step(3);
    const auto drawn = screen.renderer->ReadPixels();
    const std::uint64_t presented = screen.renderer->PresentedFrames();
    screen.world.harness.Step(5);
    // If a frame were presented in these five steps, equal pixels would show just that a redraw
    // gives the same picture, not that skipping keeps it.
    ASSERT_EQ(screen.renderer->PresentedFrames(), presented);
    // Two empty buffers would compare equal, so an empty read must stop the test here.
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(screen.renderer->ReadPixels() == drawn);
}
