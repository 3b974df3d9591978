/*
 * Checks the tween engine frame by frame: easing curves first as plain functions, then tweens and
 * sequences that move scene objects while the harness steps a fixed clock. Durations are chosen as
 * whole numbers of frames, and where positions are compared midway the easing is linear, so the
 * expected value is a simple fraction of the way. The later tests cover ending a tween early by a
 * kill, a destroyed target or a destroyed link, and then time scale, delay and pause. Tweens and
 * the time scale are global state, so each test that steps builds its own harness first.
 */
#include "support/GameHarness.h"

#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

HarnessOptions FixedClock() {
    HarnessOptions o;
    o.bootGame = false;
    // At 0.02 s a frame, 0.1 s is 5 frames and 0.14 s is 7; the step counts in the tests rest on
    // this.
    o.fixedDelta = 0.02f;
    return o;
}

// Holds a value that a callback writes, so a call into a destroyed object shows up under the sanitizers.
class Marker : public Behaviour {
public:
    int hits = 0;
};

} // namespace

TEST(Tween, EasesStartAtZeroAndEndAtOne) {
    // Walks the enum by number, so a new ease is covered only if it is placed between Linear and
    // InOutBounce.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-3f) << "ease " << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-3f) << "ease " << e;
    }
    struct Point {
        Ease ease;
        float t, value;
    };
    // Values follow from the formulas: InQuad at 0.5 is 0.5 * 0.5 = 0.25, InOutQuad at 0.25 is 2 *
    // 0.25 * 0.25 = 0.125, and OutSine at 0.5 is the sine of 45 degrees.
    for (const Point& p : {Point{Ease::Linear, 0.3f, 0.3f}, Point{Ease::InQuad, 0.5f, 0.25f},
                           Point{Ease::OutQuad, 0.5f, 0.75f}, Point{Ease::InOutQuad, 0.25f, 0.125f},
                           Point{Ease::InOutQuad, 0.75f, 0.875f}, Point{Ease::InCubic, 0.5f, 0.125f},
                           Point{Ease::OutSine, 0.5f, 0.70711f}, Point{Ease::OutBounce, 0.5f, 0.765625f}}) {
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.value, 1e-4f) << static_cast<int>(p.ease) << " at " << p.t;
    }
    // Between their ends the Back curves leave the range 0 to 1, so code that uses an eased value
    // must not take it for a bounded fraction.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "overshoots before settling";
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "pulls back before going";
}

TEST(Tween, SequenceStepsAndCallbacksLandOnTheFixedFrames) {
    GameHarness h(FixedClock());
    GameObject* box = GameObject::Create("Box");
    box->transform().localPosition = {0, 1000, 0};
    std::vector<std::string> log;
    auto frame = [] { return std::to_string(Time::frameCount()); };
    Sequence s = Tweens::NewSequence();
    // Timeline: the drop runs from 0 to 0.14, the rise from 0.14 to 0.28 with the joined scale
    // starting beside it and ending at 0.20, then a pause until 0.32 and the last move until 0.40.
    // InsertCallback takes a time from the start of the sequence, so 0.2 falls inside the rise.
    s.Append(Tweens::MoveLocalY(box, -50, 0.14f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("landed@" + frame()); })
        .Append(Tweens::MoveLocalY(box, 12, 0.14f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(box, 2.0f, 0.06f).SetEase(Ease::Linear))
        .AppendInterval(0.04f)
        .Append(Tweens::MoveLocalY(box, 0, 0.08f).SetEase(Ease::Linear))
        .InsertCallback(0.2f, [&] { log.push_back("insert@" + frame()); });
    s.OnComplete([&] { log.push_back("done@" + frame()); });
    EXPECT_NEAR(s.Duration(), 0.40f, 1e-5f);

    const std::int64_t start = Time::frameCount();
    // Expected log entries are counted from the frame at which stepping begins, not from zero.
    auto at = [&](int frames) { return std::to_string(start + frames); };
    h.Step(3);
    // Three of seven frames: 1000 - 1050 * 3 / 7 = 550.
    EXPECT_NEAR(box->transform().localPosition.y, 1000 - 1050 * 3.0f / 7.0f, 1e-2f) << "a third of the drop";
    h.Step(4);
    EXPECT_NEAR(box->transform().localPosition.y, -50, 1e-3f);
    h.Step(3);
    // Ten frames in, the rise has run 3 of its 7: -50 + 62 * 3 / 7 is about -23.4. The move takes
    // its start value when its turn comes; the 1000 that held when it was created would give
    // another result.
    EXPECT_NEAR(box->transform().localPosition.y, -50 + 62 * 3.0f / 7.0f, 1e-2f) << "rises from where it landed";
    EXPECT_NEAR(box->transform().localScale.x, 2.0f, 1e-4f) << "the joined scale ran alongside";
    h.Step(4);
    EXPECT_NEAR(box->transform().localPosition.y, 12, 1e-3f);
    h.Step(2);
    EXPECT_NEAR(box->transform().localPosition.y, 12, 1e-3f) << "still during the interval";
    h.Step(4);
    EXPECT_NEAR(box->transform().localPosition.y, 0, 1e-3f);
    // 0.14 s is frame 7, 0.2 s is frame 10 and 0.40 s is frame 20.
    EXPECT_EQ(log, (std::vector<std::string>{"landed@" + at(7), "insert@" + at(10), "done@" + at(20)}));
    EXPECT_FALSE(s.IsActive());
    h.Step(5);
    EXPECT_EQ(log.size(), 3u) << "nothing fires twice";
}

TEST(Tween, LoopsRestartYoyoAndTurnTheWholeWay) {
    GameHarness h(FixedClock());
    GameObject* ring = GameObject::Create("Ring");
    GameObject* pulse = GameObject::Create("Pulse");
    Tween turn = Tweens::RotateLocal(ring, -359, 1.0f, RotateMode::FastBeyond360)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Restart);
    int pulses = 0;
    // No handle is kept, and the tween still runs to its end. Completion is reported once after
    // both loops, not after each.
    Tweens::Scale(pulse, 2.0f, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++pulses; });
    h.Step(5);
    // Five of the 50 frames in a turn: a tenth of -359 is -35.9.
    EXPECT_NEAR(ring->transform().localRotation, -359 * 0.1f, 1e-2f) << "the long way round, not +1 degree";
    EXPECT_NEAR(pulse->transform().localScale.x, 2.0f, 1e-4f);
    h.Step(5);
    EXPECT_NEAR(pulse->transform().localScale.x, 1.0f, 1e-4f) << "back where it began";
    EXPECT_EQ(pulses, 1);
    h.Step(45);
    // By now 55 frames have run, a full turn of 50 plus 5, so the angle is the same as after the
    // first five.
    EXPECT_NEAR(ring->transform().localRotation, -359 * 0.1f, 1e-2f) << "restarted from 0 after one turn";
    EXPECT_TRUE(turn.IsActive());
    Tween shortWay = Tweens::RotateLocal(pulse, 350, 0.1f, RotateMode::Fast).SetEase(Ease::Linear);
    h.Step(5);
    EXPECT_NEAR(pulse->transform().localRotation, -10, 1e-3f) << "the short way to 350 is -10";
    EXPECT_FALSE(shortWay.IsActive());
}

TEST(Tween, KillByTargetStopsItsTweensAndTheSequencesThatMoveIt) {
    GameHarness h(FixedClock());
    GameObject* box = GameObject::Create("Box");
    GameObject* other = GameObject::Create("Other");
    auto* image = box->AddComponent<Image>();
    box->transform().localPosition = {0, 1000, 0};
    bool called = false;
    Sequence drop = Tweens::NewSequence();
    drop.Append(Tweens::MoveLocalY(box, 0, 0.2f).SetEase(Ease::Linear)).AppendCallback([&] { called = true; });
    Tween fade = Tweens::Fade(image, 0, 1.0f);
    Tween elsewhere = Tweens::MoveLocalX(other, 10, 1.0f);
    h.Step(5);
    const float reached = box->transform().localPosition.y;
    // Halfway through the 10 frames of the drop.
    EXPECT_NEAR(reached, 500, 1e-2f);
    // A sequence counts once however many steps it has, and a tween on a component counts for the
    // object that owns it.
    EXPECT_EQ(Tweens::CountFor(box), 2) << "the sequence and the fade of its image";
    EXPECT_EQ(Tweens::Kill(box), 2);
    EXPECT_FALSE(drop.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    Tweens::MoveLocalY(box, 1000, 0.1f).SetEase(Ease::Linear);
    h.Step(1);
    // One of five frames from 500 towards 1000 gives 600.
    EXPECT_NEAR(box->transform().localPosition.y, reached + (1000 - reached) * 0.2f, 1e-2f)
        << "the next motion starts from where the killed one stopped";
    // This goes past frame 10, where the killed sequence would have run its callback.
    h.Step(10);
    EXPECT_FALSE(called);

    bool completed = false;
    Tween quick = Tweens::MoveLocalX(other, 50, 5.0f).OnComplete([&] { completed = true; });
    // Two, because the earlier move of the same object is still running and is killed along with
    // this one.
    EXPECT_EQ(Tweens::Kill(other, true), 2);
    EXPECT_TRUE(completed) << "killing with completion jumps to the end";
    EXPECT_NEAR(other->transform().localPosition.x, 50, 1e-4f);
    EXPECT_FALSE(quick.IsActive());
}

TEST(Tween, ATweenWhoseTargetIsDestroyedDiesWithoutCallingBack) {
    GameHarness h(FixedClock());
    GameObject* popup = GameObject::Create("Popup");
    auto* marker = popup->AddComponent<Marker>();
    auto* group = popup->AddComponent<CanvasGroup>();
    GameObject* owner = GameObject::Create("Owner");
    GameObject* box = GameObject::Create("Box");
    Sequence s = Tweens::NewSequence();
    // The callbacks hold a raw pointer to a component of the popup, so a call after the popup is
    // destroyed would write to freed memory. The popup goes at frame 5, and the 40 frames that
    // follow pass frame 20, where the callbacks were due.
    s.Append(Tweens::Scale(popup, 1.2f, 0.2f)).Append(Tweens::Fade(group, 0, 0.2f)).AppendCallback([marker] {
        ++marker->hits;
    });
    s.OnComplete([marker] { ++marker->hits; });
    // The moved object survives; only the linked owner is destroyed, and that alone must end the
    // tween without its completion call.
    Tween linked = Tweens::MoveLocalX(box, 5, 0.2f).SetLink(owner).OnComplete([&] { ADD_FAILURE() << "owner gone"; });
    h.Step(5);
    GameObject::Destroy(popup);
    GameObject::Destroy(owner);
    h.Step(40);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_LT(box->transform().localPosition.x, 5.0f) << "stopped with its link";
}

TEST(Tween, EachTweenRunsOnScaledOrRealTime) {
    GameHarness h(FixedClock());
    GameObject* game = GameObject::Create("Game");
    GameObject* menu = GameObject::Create("Menu");
    Tweens::MoveLocalX(game, 10, 0.1f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time, so a time scale of 0 does not hold it back.
    Tweens::MoveLocalX(menu, 10, 0.1f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    h.Step(5);
    EXPECT_EQ(game->transform().localPosition.x, 0.0f) << "frozen with the game's time";
    EXPECT_NEAR(menu->transform().localPosition.x, 10.0f, 1e-4f);
    Time::SetTimeScale(0.5f);
    h.Step(5);
    // Five frames at half speed are 0.05 s, half of the duration; the frozen frames before them
    // added nothing.
    EXPECT_NEAR(game->transform().localPosition.x, 5.0f, 1e-3f);
    // The scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST(Tween, DelayPausesAndAnchoredMovesWorkOnRectangles) {
    GameHarness h(FixedClock());
    GameObject* node = GameObject::Create("Node");
    auto* rt = node->AddComponent<RectTransform>();
    // The delay takes 5 frames, the move itself the next 10.
    Tween t = Tweens::MoveAnchoredX(rt, -234, 0.2f).SetEase(Ease::Linear).SetDelay(0.1f);
    h.Step(5);
    EXPECT_NEAR(rt->anchoredPosition().x, 0.0f, 1e-3f) << "waits its delay";
    h.Step(5);
    // Five of the ten moving frames: half of -234 is -117.
    EXPECT_NEAR(rt->anchoredPosition().x, -117, 1e-2f);
    t.Pause();
    h.Step(5);
    EXPECT_NEAR(rt->anchoredPosition().x, -117, 1e-2f);
    t.Play();
    // The paused frames are not made up for: the remaining five frames of movement are still
    // needed to arrive.
    h.Step(5);
    EXPECT_NEAR(rt->anchoredPosition().x, -234, 1e-2f);
}
