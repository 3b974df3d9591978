/*
 * Presses the back key in a booted game and checks which open form reacts to it. The table test
 * opens a stack of forms, then counts the back events and collects the close requests that follow
 * the key. The second test lets the request take effect and waits until the dialog is really gone
 * while the map stays.
 */
#include "FormsWorld.h"

#include "forms/FormEvents.h"
#include "frame/FrameEvents.h"
#include "frame/GameEntry.h"
#include "platform/framework/GameEvent.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

// Both handlers capture this, so an instance must stay where it was built and not be copied or
// moved.
struct Heard {
    int back = 0;
    std::vector<std::string> closes;
    Framework::EventSubscriptions subscriptions;
    Heard() {
        subscriptions.On<BackFormEventArgs>([this](void*, BackFormEventArgs&) { ++back; });
        subscriptions.On<CloseUIFormEventArgs>(
            [this](void*, CloseUIFormEventArgs& e) { closes.push_back(e.UIFormAssetName); });
    }
};

} // namespace

TEST(BackKey, RoutesToTheTopMostAnsweringForm) {
    struct Case {
        const char* name;
        std::vector<UIFormId> open;
        int back;
        const char* closes; // the asset closed, or empty
    };
    // A key press ends in a back event, a close request or neither; no case expects both.
    const std::vector<Case> cases = {
        {"nothing answers (loading only)", {UIFormId::LoadingForm}, 0, ""},
        {"the map alone", {UIFormId::MainForm}, 1, ""},
        {"a dialog of a deeper group over the map", {UIFormId::MainForm, UIFormId::DialogForm}, 0, "DialogForm"},
        {"a tutorial on top swallows it", {UIFormId::MainForm, UIFormId::DialogForm, UIFormId::GuideForm}, 0, ""},
        {"a text tutorial on top", {UIFormId::StoryForm, UIFormId::TextTeachForm}, 0, ""},
    };
    for (const Case& c : cases) {
        FormsWorld world;
        for (UIFormId id : c.open) {
            ASSERT_NE(world.Open(id, TextIdOk()), nullptr) << c.name;
        }
        // Subscribed only after the forms are up, so events fired while they open are not counted.
        Heard heard;
        world.harness.PressKey(Engine::Key::Back);
        world.harness.Step(2);
        EXPECT_EQ(heard.back, c.back) << c.name;
        // Close events carry the full asset name, so "DialogForm" becomes
        // "Assets/Plinthra/UI/UIForms/DialogForm.json"; an empty entry means no close request at
        // all.
        const std::string want = *c.closes ? "Assets/Plinthra/UI/UIForms/" + std::string(c.closes) + ".json" : "";
        EXPECT_EQ(heard.closes, want.empty() ? std::vector<std::string>{} : std::vector<std::string>{want}) << c.name;
    }
}

TEST(BackKey, ClosesTheDialogAndLeavesTheMap) {
    FormsWorld world;
    ASSERT_NE(world.Open(UIFormId::MainForm), nullptr);
    ASSERT_NE(world.Open(UIFormId::DialogForm, TextIdOk()), nullptr);
    world.harness.PressKey(Engine::Key::Back);
    ASSERT_TRUE(world.harness.StepUntil([] { return !FormsWorld::IsOpen(UIFormId::DialogForm); }, 120));
    EXPECT_TRUE(FormsWorld::IsOpen(UIFormId::MainForm));
}
