/*
 * Checks that animations advance by simulated time and hand over from one clip to the next, for a
 * panel's Animator and for a SkeletonAnimation with tracks. A frame lasts 0.02 s in both tests, so
 * a step count stands for a time, and the tests stop just short of a clip's end and then just past
 * it. Callbacks append the names of finished clips to a local list, which is then compared with
 * the expected order.
 */
#include "support/GameHarness.h"

#include "platform/templates/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SkeletonAnimation.h"

#include <gtest/gtest.h>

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

} // namespace

TEST(UiAnimation, AnimatorTriggerEntersItsStateWithItsClipLength) {
    GameHarness h(Bare());
    auto panel = Template::Load("ui/test/Panel.json");
    ASSERT_NE(panel, nullptr);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* animator = panel->Instantiate(canvas)->FindChild("Ani")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    std::vector<std::string> ends;
    animator->onClipEnd = [&ends](const std::string& state) { ends.push_back(state); };
    EXPECT_EQ(animator->currentState(), "Show") << "the default state on enable";
    EXPECT_FLOAT_EQ(animator->ClipLength("Hide"), 0.25f);
    EXPECT_FLOAT_EQ(animator->ClipLength("Nope"), 0.0f);

    // 24 frames are 0.48 s, still inside the opening clip; two more reach 0.52 s, when its end has
    // passed.
    h.Step(24);
    EXPECT_EQ(animator->currentState(), "Show");
    h.Step(2);
    EXPECT_EQ(animator->currentState(), "Idle") << "moves on when the clip ends";
    animator->SetTrigger("hide");
    EXPECT_TRUE(animator->IsTriggerSet("hide"));
    h.Step(1);
    EXPECT_EQ(animator->currentState(), "Hide");
    EXPECT_FALSE(animator->IsTriggerSet("hide")) << "taken by the transition";
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.25f);
    // 13 frames are 0.26 s, enough for the 0.25 s clip, where 12 would reach 0.24 s. Idle was left
    // by the trigger and reports no end.
    h.Step(13);
    EXPECT_EQ(ends, (std::vector<std::string>{"Show", "Hide"}));
    EXPECT_GE(animator->normalizedTime(), 1.0f) << "holds its end";
    EXPECT_EQ(animator->currentState(), "Hide");

    // No frame runs between these two calls and the check, so the restart has to happen in
    // SetActive itself.
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_EQ(animator->currentState(), "Show") << "starts over when shown again";
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_EQ(animator->currentState(), "Show");
}

TEST(UiAnimation, SkeletonPlaysQueuedClipsAndReportsEachCompletion) {
    GameHarness h(Bare());
    GameObject* girl = GameObject::Create("Girl");
    auto* skeleton = girl->AddComponent<SkeletonAnimation>();
    auto data = std::make_shared<SkeletonData>();
    data->animations = {{"daiji", 1.0f}, {"fashe", 0.5f}, {"luodi", 0.3f}};
    skeleton->skeleton = data;
    std::vector<std::string> done;
    skeleton->onComplete = [&done](TrackEntry& e) { done.push_back(e.animation); };

    ASSERT_NE(skeleton->SetAnimation(0, "daiji", true), nullptr);
    // 0.6 s of a 1 s loop, so nothing has completed. The next SetAnimation replaces the loop in
    // mid-round, which is why this first daiji is missing from the done list.
    h.Step(30);
    EXPECT_TRUE(done.empty());
    auto shot = skeleton->SetAnimation(0, "fashe", false);
    ASSERT_NE(shot, nullptr);
    int shotEnds = 0;
    shot->complete = [&shotEnds](TrackEntry&) { ++shotEnds; };
    // Waits on track 0 until the 0.5 s shot is over: not yet after 24 frames (0.48 s), but by 26
    // (0.52 s).
    ASSERT_NE(skeleton->AddAnimation(0, "daiji", true, 0), nullptr);
    h.Step(24);
    EXPECT_EQ(skeleton->GetCurrent(0)->animation, "fashe");
    h.Step(2);
    EXPECT_EQ(skeleton->GetCurrent(0)->animation, "daiji") << "queued right after the shot";
    EXPECT_EQ(shotEnds, 1);
    // Another 2 s, which completes the 1 s loop twice.
    h.Step(100);
    EXPECT_EQ(done, (std::vector<std::string>{"fashe", "daiji", "daiji"})) << "a looping clip completes each round";

    // A completion may start the next clip itself, as the landing cat does.
    skeleton->ClearTracks();
    done.clear();
    auto land = skeleton->SetAnimation(1, "luodi", false);
    // Replaces the track's entry from inside its own completion. The component's onComplete must
    // still report luodi, and once only.
    land->complete = [skeleton](TrackEntry&) { (void)skeleton->SetAnimation(1, "daiji", true); };
    h.Step(16);
    EXPECT_EQ(skeleton->GetCurrent(1)->animation, "daiji");
    EXPECT_EQ(done, std::vector<std::string>{"luodi"});

    EXPECT_EQ(skeleton->SetAnimation(1, "dance", false), nullptr);
    EXPECT_EQ(skeleton->GetCurrent(1)->animation, "daiji") << "an unknown clip changes nothing";
}
