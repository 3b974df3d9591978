/*
 * Renders a page of text effects from a template, saves it as a picture and measures the curved
 * title in the pixels. The title is counted once with its curve and once with the curve disabled
 * in the same scene and the same rows, so that the two measurements differ by the curve. Errors
 * logged from loading to the second reading are collected, and there must be none.
 */
#include "UiWorld.h"

#include "forms/CurvedText.h"
#include "forms/WidgetTemplates.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/templates/Template.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using namespace Korvani::Plinthra;
using Plinthra::Test::UiWorld;

namespace {

// Bright, warm pixels (the title's gradient) in a band of rows, with the lowest and highest row found.
struct Ink {
    int count = 0;
    // Both bounds start past the possible rows, so the first hit sets them. With no hit, bottom
    // minus top is hugely negative.
    int top = 1 << 30;
    int bottom = -1;
};

Ink WarmInk(const std::vector<std::uint8_t>& rgba, int width, int rowFrom, int rowTo) {
    Ink ink;
    for (int y = rowFrom; y < rowTo; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            // Strong red with some green and little blue: white text fails on its blue of 255,
            // dark pixels on their red.
            if (rgba[i] > 200 && rgba[i + 1] > 100 && rgba[i + 2] < 140) {
                ++ink.count;
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

} // namespace

// Curved, circular, lifted and plain text drawn headless, kept as ui-text-effects.png in the build folder.
TEST(TextEffectScreenshots, CurvedTitleIsDrawnBentAndColoured) {
    WidgetTemplates::RegisterTemplateTypes();
    UiWorld world(true);
    std::vector<std::string> errors;
    const int token =
        Engine::Log::Subscribe([&errors](Engine::LogLevel level, std::string_view category, std::string_view text) {
            if (level >= Engine::LogLevel::Error) {
                errors.push_back(std::string(category) + ": " + std::string(text));
            }
        });
    auto effects = Engine::Template::Load("ui/test/TextEffects.json");
    ASSERT_NE(effects, nullptr);
    Engine::GameObject* root = effects->Instantiate(world.canvas);
    ASSERT_NE(root, nullptr);
    world.harness.Step(3);
    ASSERT_TRUE(world.harness.runtime().SaveScreenshot("ui-text-effects.png"));
    Engine::Renderer* renderer = world.harness.runtime().renderer();
    ASSERT_NE(renderer, nullptr);
    const Ink bent = WarmInk(renderer->ReadPixels(), renderer->Width(), 0, 330);

    // The same title without its curve, for comparison.
    root->FindChild("CurvedTitle")->GetComponent<CurvedText>()->SetEnabled(false);
    // Steps are needed before reading again, as the pixels change when a frame is drawn, not when
    // the component is switched off.
    world.harness.Step(2);
    const Ink straight = WarmInk(renderer->ReadPixels(), renderer->Width(), 0, 330);
    Engine::Log::Unsubscribe(token);

    EXPECT_GT(bent.count, 2000) << "the title's gradient shows";
    EXPECT_GT(straight.count, 2000);
    EXPECT_GT(bent.bottom - bent.top, straight.bottom - straight.top + 10) << "its ends drop along the arc";
    // The message is evaluated when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}
