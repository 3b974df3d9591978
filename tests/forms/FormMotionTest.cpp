/*
 * Checks movement over time: form fades, the drop and rise of dialogs, the button bounce and the
 * delay before a tap outside counts, plus the scaling for screen proportions. The world runs at a
 * fixed 0.02 s a step, so values can be computed from the number of steps taken. Time scale and
 * default ease are global, so the tests that change them put them back at the end.
 */
#include "FormsWorld.h"

#include "forms/DialogForm.h"
#include "forms/FormBgCloseBtn.h"
#include "forms/UIAdapt.h"
#include "forms/UIHelper.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

// Has to equal the fixedDelta set in FormsWorld::Fixed, or the expected alphas no longer match the
// steps taken.
constexpr float kDt = 0.02f;

float Alpha(FormBase* form) {
    return form->CanvasGroup()->alpha;
}

} // namespace

TEST(FormMotion, OpeningFadesInOverThreeTenthsAndCloseFadesFromWhereItIs) {
    FormsWorld world;
    auto* ui = FormsWorld::UI();
    ASSERT_TRUE(UIExtension::OpenUIForm(ui, UIFormId::DialogForm, TextIdOk()));
    world.harness.StepUntil([] { return FormsWorld::IsOpen(UIFormId::DialogForm); }, 10);
    auto* dialog = dynamic_cast<DialogForm*>(UIExtension::GetUIForm(ui, UIFormId::DialogForm));
    ASSERT_NE(dialog, nullptr);
    // The first step is taken in the opening frame.
    EXPECT_NEAR(Alpha(dialog), kDt / 0.3f, 1e-4f);
    // Four more steps make five in all: 5 * 0.02 / 0.3 = 0.333.
    world.harness.Step(4);
    EXPECT_NEAR(Alpha(dialog), 5 * kDt / 0.3f, 1e-4f);

    const float reached = Alpha(dialog);
    dialog->Close();
    // Close takes its first step inside the call. From 0.333 the alpha falls by a fifteenth to
    // about 0.311, without first jumping to 1.
    EXPECT_NEAR(Alpha(dialog), reached * (1 - kDt / 0.3f), 1e-4f) << "the close fade starts from the alpha reached";
    int frames = 0;
    // The form stays open until its fade is done; the limit of 60 ends the loop if it never
    // closes.
    while (FormsWorld::IsOpen(UIFormId::DialogForm) && frames < 60) {
        world.harness.Step(1);
        ++frames;
    }
    // 0.3 s at 0.02 s a frame, give or take the step that crosses the end.
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 17);
    EXPECT_EQ(Alpha(dialog), 0.0f);
}

TEST(FormMotion, NothingFadesWhileTimeStands) {
    FormsWorld world;
    auto* dialog = world.Open<DialogForm>(UIFormId::DialogForm, TextIdOk());
    ASSERT_NE(dialog, nullptr);
    world.harness.Step(20);
    dialog->Close();
    // Time is stopped after Close, so the fade is already under way and has to hold its alpha
    // through 60 frames, then finish once time runs again.
    Engine::Time::SetTimeScale(0);
    const float held = Alpha(dialog);
    world.harness.Step(60);
    EXPECT_TRUE(FormsWorld::IsOpen(UIFormId::DialogForm));
    EXPECT_EQ(Alpha(dialog), held);
    Engine::Time::SetTimeScale(1);
    world.harness.Step(20);
    EXPECT_FALSE(FormsWorld::IsOpen(UIFormId::DialogForm));
}

TEST(FormMotion, TapOutsideIsIgnoredForHalfASecondThenClosesTheDialog) {
    FormsWorld world;
    auto* dialog = world.Open<DialogForm>(UIFormId::DialogForm, TextIdOk());
    ASSERT_NE(dialog, nullptr);
    auto* outside = dialog->gameObject()->GetComponentInChildren<FormBgCloseBtn>();
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->AssetName(), dialog->AssetName());
    EXPECT_EQ(outside->gameObject()->siblingIndex(), 0) << "behind the content";

    world.harness.Step(1);
    world.harness.Tap(20, 20); // a corner, outside the box
    // 30 steps are 0.6 s, past the half second. The form still being open shows that the early tap
    // was dropped and not kept for later.
    world.harness.Step(30);
    EXPECT_TRUE(FormsWorld::IsOpen(UIFormId::DialogForm)) << "tapped within the first half second";

    world.harness.Tap(20, 20);
    ASSERT_TRUE(world.harness.StepUntil([] { return !FormsWorld::IsOpen(UIFormId::DialogForm); }, 120));
}

TEST(FormMotion, DialogDropsInAndRisesOutOnTheFixedClock) {
    FormsWorld world;
    Engine::GameObject* node = Engine::GameObject::Create("Box");
    // Linear easing makes the position between two key points follow the elapsed time evenly, so
    // the samples are easy to predict.
    Engine::Tweens::defaultEase = Engine::Ease::Linear;
    UIHelper::GetUpDlgInAction(node);
    EXPECT_EQ(node->transform().localPosition.y, 1000.0f);
    // The box falls from 1000 past its place to -50 in 0.14 s, then swings back to 12 by 0.28 s.
    // The rise starts there, dips to -40 and ends at 1000, and its callback runs only at that end.
    world.harness.StepSeconds(0.14f);
    EXPECT_NEAR(node->transform().localPosition.y, -50.0f, 0.5f);
    world.harness.StepSeconds(0.14f);
    EXPECT_NEAR(node->transform().localPosition.y, 12.0f, 0.5f);

    bool done = false;
    UIHelper::GetUpDlgOutAction(node, [&] { done = true; });
    world.harness.StepSeconds(0.2f);
    EXPECT_NEAR(node->transform().localPosition.y, -40.0f, 0.5f) << "the drop-in was killed; it rises from there";
    EXPECT_FALSE(done);
    world.harness.StepSeconds(0.16f);
    EXPECT_NEAR(node->transform().localPosition.y, 1000.0f, 0.5f);
    EXPECT_TRUE(done);
    Engine::Tweens::defaultEase = Engine::Ease::OutQuad;
}

TEST(FormMotion, ButtonBounceKeepsItsScaleAndTakesNoTapsMeanwhile) {
    FormsWorld world;
    Engine::GameObject* node = Engine::GameObject::Create("Btn");
    auto* button = node->AddComponent<Engine::Button>();
    node->transform().localScale = {0.8f, 0.8f, 1};
    std::vector<std::string> order;
    UIHelper::AddButtonListener(button, [&] { order.push_back("action"); });
    UIHelper::AddButtonListener(button, [&] { order.push_back("action"); });
    EXPECT_EQ(button->listenerCount(), 1u) << "wiring again replaces the listener";
    // With these flags the listener is added beside the first one instead of replacing it.
    UIHelper::AddButtonListener(
        button, [&] { order.push_back("second"); }, true, true, false);
    EXPECT_EQ(button->listenerCount(), 2u);

    button->Invoke();
    // "action" appears once although it was wired twice, and both listeners have run by the time
    // Invoke returns.
    EXPECT_EQ(order, (std::vector<std::string>{"action", "second"}));
    EXPECT_FALSE(button->enabled()) << "an interactable button is off while it bounces";
    world.harness.StepSeconds(0.6f);
    EXPECT_TRUE(button->enabled());
    // The bounce returns to the node's own scale of 0.8, not to 1.
    EXPECT_NEAR(node->transform().localScale.x, 0.8f, 1e-4f);
}

TEST(FormMotion, UIAdaptScalesForTheScreenProportions) {
    struct Case {
        int w, h;
        float scale;
        bool limit;
        float want;
    };
    // Proportions are measured against 1080x1920. At 1080x2400 the factor is 2400 / 1920 = 1.25,
    // which the limit cuts to 1; a base scale of 0.7 gives 0.875, below the limit, so the flag
    // changes nothing. At 1200x1920 the factor is 1080 / 1200 = 0.9.
    for (const Case& c : {Case{1080, 1920, 1, true, 1}, Case{1080, 2400, 1, true, 1}, Case{1080, 2400, 1, false, 1.25f},
                          Case{1080, 2400, 0.7f, true, 0.875f}, Case{1080, 2400, 0.7f, false, 0.875f},
                          Case{1200, 1920, 1, true, 0.9f}}) {
        EXPECT_NEAR(UIAdapt::ScaleFor(c.scale, c.limit, c.w, c.h), c.want, 1e-4f) << c.w << "x" << c.h;
    }
}
