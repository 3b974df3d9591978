/*
 * Checks that settings written in JSON templates arrive in the widget components, and that a bad
 * setting is reported without stopping the node from being made. Both tests register the widget
 * types first, collect error lines from the log while a template is loaded and instantiated, then
 * look at the components on the resulting nodes. The first uses a template file whose widgets
 * refer to other nodes, the second small templates put together around one component's JSON.
 */
#include "UiWorld.h"

#include "forms/ProgressBar.h"
#include "forms/SafeArea.h"
#include "forms/ScrollRectEx.h"
#include "forms/VisibleScrollRect.h"
#include "forms/WidgetTemplates.h"
#include "platform/core/Log.h"
#include "platform/templates/Template.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace Korvani::Plinthra;
using Engine::GameObject;
using Plinthra::Test::UiWorld;

TEST(WidgetTemplates, SettingsAndNodeReferencesReachTheWidgets) {
    WidgetTemplates::RegisterTemplateTypes();
    UiWorld world;
    std::vector<std::string> errors;
    const int token =
        Engine::Log::Subscribe([&errors](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level >= Engine::LogLevel::Error) {
                errors.emplace_back(text);
            }
        });
    auto widgets = Engine::Template::Load("ui/test/Widgets.json");
    ASSERT_NE(widgets, nullptr);
    GameObject* root = widgets->Instantiate(world.canvas);
    world.harness.Step(2);
    // Stopped after two frames, so the collected errors cover loading, instantiating and the first
    // steps of the widgets.
    Engine::Log::Unsubscribe(token);
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto* list = root->FindChild("Pages/Strip/Friends")->GetComponent<VisibleScrollRect>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListingDirection, Direction::Horizontal);
    EXPECT_EQ(list->Height, 120);
    EXPECT_EQ(list->Interval, 8);
    // Compared by address: the reference must lead to this instance's own node.
    EXPECT_EQ(list->ExcludeElement.Get(), root->FindChild("Pages/Strip/Friends/Row/Title"));
    EXPECT_TRUE(list->elements().empty()) << "the title is the row's only child, and it is excluded";

    auto* nested = root->FindChild("Pages/Strip/Friends")->GetComponent<ScrollRectEx>();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->anotherScrollRect.Get(), root->FindChild("Pages")->GetComponent<Engine::ScrollView>());
    // ScrollRectEx sits on the same node as the list and must hold it as its own scroll view,
    // while its other reference leads out to Pages.
    EXPECT_EQ(nested->thisScrollRect.Get(), list);

    auto* area = root->GetComponent<SafeArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->canvas.Get(), world.canvas->GetComponent<Engine::Canvas>()) << "the nearest canvas above";

    auto* bar = root->FindChild("Progress")->GetComponent<ProgressBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->slider.Get(), nullptr);
    ASSERT_NE(bar->progressText.Get(), nullptr);
    EXPECT_FLOAT_EQ(bar->slider.Get()->value(), 0.25f);
    // The slider's value shows as the fill's right anchor, so 0.25 puts anchorMax.x at a quarter.
    EXPECT_FLOAT_EQ(Engine::RectOf(root->FindChild("Progress/Fill"))->anchorMax().x, 0.25f);
    bar->SetProgress(0.5f);
    EXPECT_EQ(bar->progressText.Get()->text, "50%");
}

TEST(WidgetTemplates, AWrongSettingIsReportedAndTheDefaultKept) {
    WidgetTemplates::RegisterTemplateTypes();
    UiWorld world;
    struct Case {
        const char* component;
        // Name of the setting that the logged error has to mention.
        const char* expectInError;
    };
    const std::vector<Case> cases = {
        {R"({"type": "VisibleScrollRect", "ListingDirection": "Diagonal"})", "ListingDirection"},
        {R"({"type": "CurvedText", "radius": "wide"})", "radius"},
        {R"({"type": "TextGradientColor", "firstColor": "red"})", "firstColor"},
        {R"({"type": "FontCurve", "curve": [[0, 1]]})", "curve"},
    };
    for (const Case& c : cases) {
        // A list and a subscription per case make front() the first error of this case and not one
        // left from an earlier case.
        std::vector<std::string> errors;
        const int token =
            Engine::Log::Subscribe([&errors](Engine::LogLevel level, std::string_view, std::string_view text) {
                if (level >= Engine::LogLevel::Error) {
                    errors.emplace_back(text);
                }
            });
        const std::string json = std::string(R"({"root": {"name": "Node", "components": [)") + c.component + "]}}";
        auto t = Engine::Template::Parse(json, "bad-widget");
        // A wrong setting is no syntax error: parsing and instantiating both still succeed, and
        // the complaint may be logged during either.
        ASSERT_NE(t, nullptr) << c.component;
        GameObject* node = t->Instantiate(world.canvas);
        Engine::Log::Unsubscribe(token);
        ASSERT_NE(node, nullptr);
        ASSERT_FALSE(errors.empty()) << c.component;
        EXPECT_NE(errors.front().find(c.expectInError), std::string::npos) << errors.front();
        // The first case alone has this widget, and "Diagonal" must leave its direction at
        // Vertical. The others end with the error check.
        if (auto* list = node->GetComponent<VisibleScrollRect>()) {
            EXPECT_EQ(list->ListingDirection, Direction::Vertical);
        }
    }
}
