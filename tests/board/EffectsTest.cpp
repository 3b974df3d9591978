// The board's effects on the real loop with their shipped templates: each ends by itself and removes its own
// object, each ends at once without its callback when its object goes mid-flight, the pictures they pick, the
// smoke cloud's switch, and a board with score popups drawn into the build folder.
#include "board/GameLogic.h"
#include "board/effects/BoardEffects.h"
#include "board/effects/BubbleScore.h"
#include "board/effects/CatDrop.h"
#include "board/effects/ExtraScore.h"
#include "board/effects/GuideLinePoint.h"
#include "board/effects/MultiRemoveWord.h"
#include "board/effects/Smoke.h"
#include "board/effects/StarCollect.h"
#include "board/effects/StartBooster.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/BoardHarness.h"
#include "support/BoardPicture.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {

using ::Plinthra::Test::GameHarness;
using ::Plinthra::Test::HarnessOptions;

// The effects need only the engine's loop, so the game itself is not booted. With a fixed 0.02 s
// per frame, step counts are times: 12 steps are 0.24 s and 300 steps are 6 s.
HarnessOptions Bare() {
    HarnessOptions o;
    o.bootGame = false;
    o.fixedDelta = 0.02f;
    return o;
}

// A copy of a shipped template under `parent`.
Engine::GameObject* Make(const char* name, Engine::GameObject* parent) {
    // The types have to be registered before a template that names them is instantiated. This runs
    // for every copy, so registering again must do no harm.
    BoardEffects::RegisterTemplateTypes();
    auto item = Engine::Template::Load(std::string("ui/board/") + name + ".json");
    // A template that does not load gives null, which the callers assert on before they use the
    // object.
    return item ? item->Instantiate(parent) : nullptr;
}

struct EffectCase {
    const char* name;
    const char* templateName;
    // Starts the effect; `done` is its callback where it has one.
    std::function<void(Engine::GameObject&, std::function<void()> done)> start;
    // Where this is false, the starter ignores the callback it is handed, and the call count has
    // to stay 0.
    bool hasCallback;
};

// Only effects that end by themselves belong here, because the first test waits for each object to
// vanish. The cat idles on after landing and the smoke cloud keeps breathing, so the test that
// cuts effects short adds those two itself.
std::vector<EffectCase> Effects() {
    return {
        {"score popup", "BubbleScore",
         [](Engine::GameObject& o, auto) { o.GetComponent<BubbleScore>()->ShowScore(30); }, false},
        {"reward shot popup", "BubbleScore",
         [](Engine::GameObject& o, auto) { o.GetComponent<BubbleScore>()->ShowRewardExplodeScore(2000); }, false},
        {"match bonus", "ExtraScore",
         [](Engine::GameObject& o, auto) { o.GetComponent<ExtraScore>()->ShowExtraScore(450, 0.1f); }, false},
        {"praise word", "MultiRemoveWord",
         [](Engine::GameObject& o, auto) { o.GetComponent<MultiRemoveWord>()->ShowMultiRemoveWord("Great"); }, false},
        {"collected star", "Star",
         [](Engine::GameObject& o, std::function<void()> done) {
             // The star's component is added here, while the other effects find theirs on the
             // instantiated template.
             o.AddComponent<StarCollect>()->Fly({3.0f, 4.0f, 0.0f}, std::move(done));
         },
         true},
        {"booster icon", "StartBooster",
         [](Engine::GameObject& o, std::function<void()> done) {
             o.GetComponent<StartBooster>()->Move({2.0f, 1.0f, 0.0f}, std::move(done));
         },
         true},
    };
}

TEST(BoardEffects, EachEffectEndsByItselfAndRemovesItsObject) {
    GameHarness h(Bare());
    for (const EffectCase& c : Effects()) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* layer = Engine::GameObject::Create("EffectLayer");
        // Both counts are taken before the object is made, so whatever its creation starts is
        // measured too.
        const int tweensBefore = Engine::Tweens::ActiveCount();
        const int routinesBefore = Engine::Routines::Count();
        Engine::GameObject* o = Make(c.templateName, layer);
        ASSERT_NE(o, nullptr);
        // Turns false once the object is destroyed. The plain pointer would dangle by then, so the
        // end of the effect is read from this reference alone.
        Engine::WeakRef<Engine::GameObject> effect = o;
        int calls = 0;
        c.start(*o, [&calls] { ++calls; });
        ASSERT_TRUE(h.StepUntil([&] { return !effect; }, 300)) << "still running after 6 s";
        // One more frame passes before the counts are read, so that a second callback or leftover
        // work has a chance to show.
        h.Step(1);
        EXPECT_EQ(calls, c.hasCallback ? 1 : 0);
        EXPECT_EQ(Engine::Tweens::ActiveCount(), tweensBefore);
        EXPECT_EQ(Engine::Routines::Count(), routinesBefore);
        // The layer outlives its effect and has to be removed by hand. The frame after it lets the
        // removal take place before the next case takes its starting counts.
        Engine::GameObject::Destroy(layer);
        h.Step(1);
    }
}

TEST(BoardEffects, AnEffectWhoseObjectGoesMidFlightEndsAtOnceWithoutItsCallback) {
    GameHarness h(Bare());
    std::vector<EffectCase> cases = Effects();
    cases.push_back({"falling cat", "CatDrop",
                     [](Engine::GameObject& o, std::function<void()> done) {
                         o.GetComponent<CatDrop>()->DoDrop(0.0f, -8.0f, std::move(done));
                     },
                     true});
    cases.push_back({"breathing smoke cloud", "Smoke",
                     [](Engine::GameObject& o, auto) { o.GetComponent<Smoke>()->DoAni(); }, false});
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* layer = Engine::GameObject::Create("EffectLayer");
        const int tweensBefore = Engine::Tweens::ActiveCount();
        const int routinesBefore = Engine::Routines::Count();
        Engine::GameObject* o = Make(c.templateName, layer);
        ASSERT_NE(o, nullptr);
        Engine::WeakRef<Engine::GameObject> effect = o;
        int calls = 0;
        c.start(*o, [&calls] { ++calls; });
        // 0.24 s is late enough for the effect to be under way and early enough that none has
        // ended; even the shortest star flight checked below takes 0.5 s.
        h.Step(12);
        ASSERT_TRUE(effect) << "ended before the test could cut it";
        // An effect may run on tweens, on routines or on both, so the two are added. Tweens are
        // counted for this object, routines over the whole engine less those that ran before.
        EXPECT_GT(Engine::Tweens::CountFor(o) + Engine::Routines::Count() - routinesBefore, 0) << "nothing running";
        // The layer goes (the level screen closes): the effect goes with it.
        Engine::GameObject::Destroy(layer);
        h.Step(2);
        EXPECT_FALSE(effect);
        EXPECT_EQ(Engine::Tweens::ActiveCount(), tweensBefore);
        EXPECT_EQ(Engine::Routines::Count(), routinesBefore);
        // Waits as long as the previous test allows a whole effect, so a callback that was only
        // delayed would still be counted.
        h.Step(300);
        EXPECT_EQ(calls, 0);
    }
}

TEST(BoardEffects, StarEndsExactlyOnItsTargetAndCatIdlesAfterLanding) {
    GameHarness h(Bare());
    Engine::GameObject* layer = Engine::GameObject::Create("EffectLayer");
    // A star whose target is its own place still flies its 0.5 s curve through the control point.
    EXPECT_FLOAT_EQ(StarCollect::FlightTime({1, 2, 0}, {1, 2, 0}), 0.5f);
    // Start and end are both zero, so what is left halfway is the pull of the control offset
    // alone.
    const Engine::Vec3 mid = StarCollect::CurvePoint({0, 0, 0}, StarCollect::kControlOffset, {0, 0, 0}, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, -1.25f);
    EXPECT_FLOAT_EQ(mid.y, -1.25f);

    Engine::GameObject* star = Make("Star", layer);
    ASSERT_NE(star, nullptr);
    star->transform().SetPosition({1.0f, 1.0f, 0.0f});
    const Engine::Vec3 target{-2.0f, 5.0f, 0.0f};
    Engine::Vec3 atCallback{};
    bool arrived = false;
    // The position is read inside the callback because the star removes its own object when it
    // ends, after which the pointer must not be used.
    star->AddComponent<StarCollect>()->Fly(target, [&] {
        atCallback = star->transform().position();
        arrived = true;
    });
    ASSERT_TRUE(h.StepUntil([&] { return arrived; }, 200));
    // An exact comparison: the flight has to finish on the target itself, not on a last curve
    // point that is off by rounding.
    EXPECT_EQ(atCallback, target);

    Engine::GameObject* cat = Make("CatDrop", layer);
    ASSERT_NE(cat, nullptr);
    cat->transform().SetPosition({4.0f, -3.0f, 0.0f});
    auto* drop = cat->GetComponent<CatDrop>();
    int landed = 0;
    // Same x and y as the position set above, so there is no way to fall. The landing callback
    // still has to come, once, and the idling has to start.
    drop->DoDrop(4.0f, -3.0f, [&landed] { ++landed; });
    h.Step(2);
    EXPECT_EQ(landed, 1) << "a drop onto its own place lands at once";
    EXPECT_FLOAT_EQ(drop->TargetY(), -3.0f);
    EXPECT_TRUE(drop->IsIdling());
    h.StepSeconds(6.0f);
    EXPECT_TRUE(drop->IsIdling()) << "idles on, round after round";
    // Idling has no end of its own; this call is what stops it.
    drop->StopCatAni();
    EXPECT_FALSE(drop->IsIdling());
    Engine::GameObject::Destroy(layer);
    h.Step(1);
}

TEST(BoardEffects, PicturesFollowTheScoreTheWordAndTheLineType) {
    struct Bonus {
        int score;
        const char* sprite;
    };
    // The upper bounds belong to the lower picture: 300 still shows "cool" and 500 still "great",
    // while 301 and 501 move on to the next.
    for (const Bonus& b : {Bonus{1, "cool-1000"}, Bonus{300, "cool-1000"}, Bonus{301, "great-1000"},
                           Bonus{500, "great-1000"}, Bonus{501, "Amazing-5000"}}) {
        EXPECT_EQ(ExtraScore::SpriteKey(b.score), b.sprite) << b.score;
    }
    EXPECT_EQ(MultiRemoveWord::SpriteKey("Cool"), "cool-1000");
    EXPECT_EQ(MultiRemoveWord::SpriteKey("Amazing"), "Amazing-5000");
    EXPECT_EQ(MultiRemoveWord::SpriteKey("cool"), "") << "words are compared exactly";
    struct Dot {
        int color;
        int type;
        const char* sprite;
    };
    // Types 1 and 2 put the colour into the picture's name. Other types, here 0 and 3, share one
    // picture whatever the colour.
    for (const Dot& d :
         {Dot{3, 1, "line_3"}, Dot{5, 2, "line_other_5"}, Dot{4, 0, "line_wucai"}, Dot{2, 3, "line_wucai"}}) {
        EXPECT_EQ(GuideLinePoint::SpriteKey(d.color, d.type), d.sprite) << d.color << "/" << d.type;
    }
}

TEST(BoardEffects, BonusOfNothingShowsNothingAndTheSmokeSwitchCutsItsRunningSequence) {
    GameHarness h(Bare());
    Engine::GameObject* layer = Engine::GameObject::Create("EffectLayer");
    // Zero and a negative bonus take the same way out: the object is gone after a single frame,
    // even though it was asked to show.
    for (int score : {0, -20}) {
        Engine::WeakRef<Engine::GameObject> bonus = Make("ExtraScore", layer);
        ASSERT_TRUE(bonus);
        bonus->GetComponent<ExtraScore>()->ShowExtraScore(score, 0.0f);
        h.Step(1);
        EXPECT_FALSE(bonus) << score;
    }

    Engine::GameObject* cloud = Make("Smoke", layer);
    ASSERT_NE(cloud, nullptr);
    auto* smoke = cloud->GetComponent<Smoke>();
    Engine::Image* picture = smoke->sprite.Get();
    ASSERT_NE(picture, nullptr) << "the template names the cloud's picture";
    smoke->SwitchOff();
    // Stops inside the shrinking, which the two bounds on the scale confirm: it has left 1 and not
    // yet reached 0.
    h.StepSeconds(0.3f);
    const float cutScale = cloud->transform().localScale.x;
    EXPECT_GT(cutScale, 0.0f);
    EXPECT_LT(cutScale, 1.0f);
    smoke->SwitchOn();
    // No frame has run since SwitchOn, so alpha and scale show what the call itself did: the alpha
    // jumps, the scale is left alone.
    EXPECT_NEAR(picture->alpha(), Smoke::kSwitchOnAlpha, 0.01f) << "set at once";
    EXPECT_FLOAT_EQ(cloud->transform().localScale.x, cutScale) << "grows from where the cut left it";
    h.StepSeconds(1.0f);
    EXPECT_NEAR(picture->alpha(), 1.0f, 0.01f);
    EXPECT_TRUE(smoke->ani.IsActive()) << "breathes once grown";
    // The switch sequence must have ended by the time breathing runs, or both would drive the same
    // cloud.
    EXPECT_FALSE(smoke->swithAni.IsActive());
    Engine::GameObject::Destroy(layer);
    h.Step(1);
}

// Searches the whole world instead of one layer, so popups are found wherever the board puts them.
// It captures nothing and can be polled on every frame.
int ScorePopups() {
    int n = 0;
    for (Engine::GameObject* root : Engine::World::Get().Roots()) {
        n += static_cast<int>(root->GetComponentsInChildren<BubbleScore>().size());
    }
    return n;
}

TEST(BoardEffects, ABoardWithScorePopupsShowsTheBubblesLeftInTheirColours) {
    ::Plinthra::Test::BoardHarnessOptions o;
    // The screenshot further down needs a board that is really drawn.
    o.render = true;
    ::Plinthra::Test::BoardHarness board(o);
    ASSERT_TRUE(board.ready());
    // The middle row has 11 cells because odd rows are one shorter. The only 0 leaves a gap at row
    // 0, column 2, so 34 bubbles stand at the start.
    const std::vector<std::vector<int>> rows = {
        {1, 1, 0, 2, 2, 3, 3, 4, 4, 5, 5, 2}, {3, 4, 5, 3, 4, 5, 2, 3, 4, 5, 3}, {2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5}};
    ASSERT_TRUE(board.EnterBoard(::Plinthra::Test::BoardHarness::Fixture(rows, {1, 1, 1, 1}, "Pet", 5)));
    // The gap lies beside two bubbles of colour 1 and the shooter holds only 1s, so the shot
    // completes a group of three. That is where the three popups awaited next come from.
    board.Shoot(0, 2);
    ASSERT_TRUE(board.game().StepUntil([] { return ScorePopups() >= 3; }, 120));
    board.game().Step(12);
    const std::filesystem::path file = std::filesystem::current_path() / "board_score_popups.png";
    ASSERT_TRUE(board.Screenshot(file));
    // Compares the picture with the board as it stands now, so no frame may run between the
    // screenshot and this call.
    const ::Plinthra::Test::BoardPicture picture = ::Plinthra::Test::ReadBoardPicture(board, file);
    ASSERT_TRUE(picture.readable);
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
    EXPECT_GE(picture.distinctColours, 12) << "more than a flat fill";
    EXPECT_GE(picture.bubblesSeen, 20) << "the bubbles left stand on the screen";
    EXPECT_EQ(picture.mismatches, std::vector<std::string>{}) << "each left bubble in its colour at its cell";
    // Settling comes after the picture, since the popups have to be still on screen when it is
    // taken.
    ASSERT_TRUE(board.Settle());
    EXPECT_TRUE(board.game().StepUntil([] { return ScorePopups() == 0; }, 120)) << "every popup removes itself";
}

} // namespace
} // namespace Korvani::Plinthra
