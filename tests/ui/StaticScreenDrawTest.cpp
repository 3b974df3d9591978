// What a screen shows when parts of its drawing are saved: a picture hidden under a screen-filling opaque
// one, and a label's text kept at the sizes a pulse passes through.
#include "UiWorld.h"

#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Plinthra::Test::UiWorld;

namespace {

constexpr std::uint32_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Bytes R, G, B, A in memory order on a little-endian machine.
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
}

// Wider than a byte so that failure messages print numbers; a `std::uint8_t` would be streamed as
// a character.
struct Pixel {
    int r;
    int g;
    int b;
};

Pixel At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    // Four bytes a pixel, row after row from the top: at width 540, pixel (3, 3) starts at byte (3
    // * 540 + 3) * 4 = 6492. Nothing checks the range, so x and y must lie inside the picture that
    // `width` belongs to.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// A 4x4 picture in one colour; `clearLeft` makes its two left columns fully transparent.
Engine::SpritePtr Plain(Engine::Renderer& renderer, std::uint32_t colour, bool clearLeft = false) {
    std::vector<std::uint32_t> pixels(16, colour);
    if (clearLeft) {
        for (int y = 0; y < 4; ++y) {
            // Indices 4y and 4y + 1 are the two left pixels of row y, for example 4 and 5 in row
            // 1. Zero clears the alpha along with the colour.
            pixels[static_cast<std::size_t>(y * 4)] = pixels[static_cast<std::size_t>(y * 4 + 1)] = 0;
        }
    }
    return Engine::Sprite::FromPixels("plain", renderer, 4, 4, pixels.data());
}

} // namespace

TEST(StaticScreenDraw, OnlyAScreenFillingOpaquePictureHidesWhatIsBelowIt) {
    // The defaults describe a cover that hides the picture below, so a case names only what it
    // changes and where the red should then show.
    struct Case {
        const char* name;
        Engine::Vec2 anchorMin{0, 0};
        Engine::Vec2 anchorMax{1, 1};
        std::uint8_t alpha = 255;
        float groupAlpha = 1.0f;
        float rotation = 0.0f;
        bool clearLeft = false;
        bool belowShowsAtCentre = false;
        bool belowShowsAtEdge = false;
    };
    // The edge is read at pixel (3, 3). A cover from 0.1 to 0.9 leaves it bare but still hides the
    // centre, and a turn of 10 degrees swings the cover's corners away from the screen's corners,
    // with the same result.
    const Case cases[] = {
        {.name = "opaque over the whole screen"},
        {.name = "half transparent by its colour", .alpha = 128, .belowShowsAtCentre = true, .belowShowsAtEdge = true},
        {.name = "half transparent by its group",
         .groupAlpha = 0.5f,
         .belowShowsAtCentre = true,
         .belowShowsAtEdge = true},
        {.name = "short of the screen's edges",
         .anchorMin = {0.1f, 0.1f},
         .anchorMax = {0.9f, 0.9f},
         .belowShowsAtEdge = true},
        {.name = "turned a little", .rotation = 10.0f, .belowShowsAtEdge = true},
        {.name = "with clear pixels in its picture",
         .clearLeft = true,
         .belowShowsAtCentre = true,
         .belowShowsAtEdge = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld world(true);
        Engine::Renderer* renderer = world.harness.runtime().renderer();
        ASSERT_NE(renderer, nullptr);
        Engine::GameObject* below = world.Node("Below", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, true);
        below->GetComponent<Engine::Image>()->sprite = Plain(*renderer, Rgba(255, 0, 0, 255));
        Engine::GameObject* cover =
            world.Node("Cover", nullptr, c.anchorMin, c.anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0}, true);
        auto* image = cover->GetComponent<Engine::Image>();
        image->sprite = Plain(*renderer, Rgba(0, 0, 255, 255), c.clearLeft);
        image->color.a = c.alpha;
        cover->transform().localRotation = c.rotation;
        cover->AddComponent<Engine::CanvasGroup>()->alpha = c.groupAlpha;
        // Drawn over the cover, so it must show whatever the cover hides.
        Engine::GameObject* badge =
            world.Node("Badge", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {40, 40}, true);
        badge->GetComponent<Engine::Image>()->sprite = Plain(*renderer, Rgba(255, 255, 255, 255));
        world.harness.Step(2);
        const auto pixels = renderer->ReadPixels();
        const int w = renderer->Width();
        const int h = renderer->Height();
        const Pixel centre = At(pixels, w, w / 2, h / 2);
        const Pixel edge = At(pixels, w, 3, 3);
        // The badge sits 200 above the centre, and rows count downwards, hence the minus.
        const Pixel top = At(pixels, w, w / 2, h / 2 - 200);
        // Red at the centre and edge can only come from the picture below, since the cover is pure
        // blue and the badge lies elsewhere. At half alpha about 127 of its 255 comes through,
        // well over 40; hidden, it is 0.
        EXPECT_EQ(centre.r > 40, c.belowShowsAtCentre) << "centre " << centre.r << "," << centre.g << "," << centre.b;
        EXPECT_EQ(edge.r > 40, c.belowShowsAtEdge) << "edge " << edge.r << "," << edge.g << "," << edge.b;
        EXPECT_EQ(top.r, 255);
        EXPECT_EQ(top.g, 255);
        EXPECT_EQ(top.b, 255);
    }
}

// One label lives through all the steps, and after each a newly made one is drawn in its place.
// The two share their settings but not their past, so a difference in the pixels means something
// kept from an earlier step was shown wrongly.
TEST(StaticScreenDraw, PulsingLabelShowsWhatAFreshLabelShows) {
    // Each step changes one thing; after it the label must look as a new label made with its settings does.
    struct Step {
        const char* name;
        float scale;
        const char* text;
        Engine::Color colour;
    };
    const Engine::Color white{255, 255, 255, 255};
    const Engine::Color yellow{255, 230, 40, 255};
    // The sequence returns to sizes and texts it has shown before. The last step asks for "Play"
    // at 1.15 again after "Stop" was drawn at that size, so a kept text must not be picked by size
    // alone.
    const Step steps[] = {
        {"at rest", 1.0f, "Play", white},
        {"grown", 1.15f, "Play", white},
        {"back at rest", 1.0f, "Play", white},
        {"recoloured while grown", 1.15f, "Play", yellow},
        {"recoloured at rest", 1.0f, "Play", yellow},
        {"new text while grown", 1.15f, "Stop", yellow},
        {"new text at rest", 1.0f, "Stop", yellow},
        {"old text again", 1.15f, "Play", yellow},
    };
    auto makeLabel = [](UiWorld& world, const std::string& name) {
        Engine::GameObject* o =
            world.Node(name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}, false);
        auto* label = o->AddComponent<Engine::Label>();
        label->fontSize = 48;
        label->outline = 3;
        return o;
    };
    auto show = [](Engine::GameObject* o, const Step& s) {
        auto* label = o->GetComponent<Engine::Label>();
        label->SetText(s.text);
        label->color = s.colour;
        o->transform().localScale = {s.scale, s.scale, 1};
    };
    UiWorld world(true);
    Engine::Renderer* renderer = world.harness.runtime().renderer();
    ASSERT_NE(renderer, nullptr);
    Engine::GameObject* label = makeLabel(world, "Pulsing");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        show(label, s);
        world.harness.Step(1);
        const auto seen = renderer->ReadPixels();
        // A new label with the same settings in its place, the pulsing one hidden meanwhile.
        label->SetActive(false);
        Engine::GameObject* fresh = makeLabel(world, "Fresh");
        show(fresh, s);
        world.harness.Step(1);
        const auto expected = renderer->ReadPixels();
        // Removed before the next round, or the next picture of the pulsing label would hold both
        // labels.
        Engine::GameObject::Destroy(fresh);
        label->SetActive(true);
        // Two empty reads would compare equal, so an empty one must stop the test here.
        ASSERT_FALSE(seen.empty());
        // Compared as a plain bool, so a mismatch does not print both whole pixel buffers.
        EXPECT_TRUE(seen == expected);
    }
}
