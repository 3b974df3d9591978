// The extra-shots offer at the start of a retried level, on the real loop with the scriptable ad service: the
// shots it offers for the shots left, the video's shots arriving on the bottom panel's counter, the "No AD"
// tip, and the end of its popup state with the touch given back on every way out.
#include "services/ads/WatchVideoForm.h"
#include "forms/FormsWorld.h"

#include "board/GameLogic.h"
#include "forms/TipForm.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/BoosterId.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/Utils.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/GameBottomUI.h"
#include "levelscreens/GameFailForm.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameRetryForm.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/Procedure.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestAdMediation.h"
#include "platform/sdk/TestEventAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/ServiceEvents.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;

// Each test gets a whole game of its own, started by the constructor and shut down by the
// destructor, with scripted ad and analytics services in place for its entire life. The helpers
// play a small board, restart it until the offer comes up, and read back what the game showed and
// reported.
class ExtraShotsOffer : public ::testing::Test {
protected:
    ExtraShotsOffer() {
        // The harness constructor already runs the game through start-up, so both services have to
        // be installed before it is created.
        Engine::SdkServices::SetAdMediation(ads);
        Engine::SdkServices::SetAnalytics(analytics);
        board = std::make_unique<BoardHarness>();
    }
    ~ExtraShotsOffer() override {
        // The game goes first: its shutdown still runs with the scripted services installed, and
        // only then are they reset.
        board.reset();
        Engine::SdkServices::Reset();
    }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test plays on a game
        // that did not start.
        ASSERT_TRUE(board->ready());
        // Keeps the number carried by each event in order, so comparing with a one-element list
        // checks the amount and also that it was granted once.
        granted.On<GameFormAddBallAdEventArgs>(
            [this](void*, GameFormAddBallAdEventArgs& e) { shotEvents.push_back(e.num); });
        // Clears the level condition: the conditions test below uses 17 as a level too low for the
        // offer.
        Save()->Level(20);
        // A player who has seen the level's text tutorials, so only the goal banner and the offer show.
        ::Plinthra::Test::MarkEveryTutorialSeen();
    }
    // These are statics that outlive the fixture and its game, so a value left here would reach
    // the next test.
    void TearDown() override {
        Global::IsRetry = false;
        Global::GetVideoRewardBooster = false;
        Global::StartBooster.clear();
    }

    static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    static WatchVideoForm* Offer() {
        return dynamic_cast<WatchVideoForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::WatchVideoForm));
    }
    // Touch alone does not prove the end, because the harness turns it on itself when it enters or
    // restarts a level. The queue must also have no current state and nothing pending, which rules
    // out the gap between two states.
    [[nodiscard]] bool StartQueueDone() const {
        const auto* states = UIFormStateManger::Instance();
        return board->logic().IsTouchEnabled() && states->CurrState() == nullptr && states->PendingCount() == 0;
    }

    // The popup queue runs on the map's procedure only: the level is played there, as after the map.
    void OnTheMapsProcedure() {
        // Does nothing when the procedure is already current, and registers it only when the
        // manager has none, so it can be called before every board.
        auto& procedures = GameEntry::Procedure->Manager();
        if (procedures.IsCurrent<ProcedureMain>()) {
            return;
        }
        if (procedures.Get<ProcedureMain>() == nullptr) {
            procedures.Add(std::make_unique<ProcedureMain>());
        }
        procedures.ChangeState<ProcedureMain>();
        board->game().Step(1);
    }
    // A board that a single shot loses.
    bool Lose() {
        // The single ball carries code 1 and lands at row 0, column 2, beside a 2. The board holds
        // no other 1 for it to match, so the only shot is spent for nothing.
        const bool entered = board->EnterBoard(BoardHarness::Fixture({{2, 2, 0, 0, 0, 3}}, {1, 1, 1}, "Star", 0, 1));
        OnTheMapsProcedure();
        RunStartQueue();
        // Shoot returns nothing and records its own failure, so the comma turns the call into
        // true. It is skipped when the board was not entered.
        return entered && (board->Shoot(0, 2), true);
    }
    // A board still in play with `shots` at its start.
    bool Play(int shots) {
        // Settle runs only after the board was entered, and its result counts too: a board still
        // moving at the frame limit makes this false.
        const bool entered =
            board->EnterBoard(BoardHarness::Fixture({{1, 1, 2, 2, 3, 3}}, {1, 2, 3}, "Pet", 5, shots)) &&
            board->Settle();
        OnTheMapsProcedure();
        RunStartQueue();
        return entered;
    }
    // Steps through the level's start queue (the goal banner closed when it shows) until the offer is up or
    // the queue has ended.
    void RunStartQueue() {
        // The condition acts as well as tests: each check closes the goal banner if it is up,
        // since nobody taps it here. The result is dropped, so running out of the 900 frames looks
        // the same as an end, and callers check Offer or StartQueueDone themselves.
        board->game().StepUntil(
            [this] {
                if (UIExtension::GetUIForm(GameEntry::UI, UIFormId::TargetForm) != nullptr) {
                    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::TargetForm);
                }
                return Offer() != nullptr || StartQueueDone();
            },
            900);
    }

    // The level restarted as the retry dialog restarts it, until its start queue's one-in-three draw makes the
    // offer; null when it never did. `before` sets up each attempt; `shots` (when not negative) replaces the
    // level's shots once it has restarted.
    WatchVideoForm* RetryUntilOffered(const std::function<void()>& before = {}, int shots = -1, int attempts = 30) {
        // With a one-in-three draw, thirty misses in a row have a chance of (2/3)^30, about 1 in
        // 190,000.
        for (int i = 0; i < attempts; ++i) {
            // Set again for each attempt because a level start puts it back to false. It comes
            // before the callback, so a case can override it, as the one that is not a retry does.
            Global::IsRetry = true;
            if (before) {
                before();
            }
            // Calls the game logic directly, not the harness's Restart: that one reseeds the
            // random generator with the same seed each time, which could repeat the same draw, and
            // turns touch on, which would hide whether the start queue does so.
            board->logic().RestartGame();
            board->game().Step(2);
            // Comes after the restart, which would put the level's own count back, and before the
            // start queue runs, because the offer's size depends on the shots left when it opens.
            if (shots >= 0) {
                board->logic().BallNum(shots);
            }
            RunStartQueue();
            if (WatchVideoForm* form = Offer()) {
                // Lets the form finish opening, so that the caller's tap meets a button at rest.
                board->game().StepSeconds(0.6f);
                return form;
            }
        }
        return nullptr;
    }

    // A tap where the button is drawn; it must be the top-most thing there.
    void Tap(Engine::Button* button) {
        // An assertion in a helper leaves only the helper: the calling test records the failure
        // and goes on.
        ASSERT_NE(button, nullptr);
        Engine::GameObject* object = button->gameObject();
        Engine::Vec2 at{};
        // Climbs from the button to the nearest canvas and uses the view of its root canvas to
        // turn the button's world position into screen pixels. With no canvas above it, the point
        // stays at its default.
        for (Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
            if (auto* canvas = o->GetComponent<Engine::Canvas>()) {
                at = canvas->rootCanvas()->view().WorldToScreen(object->transform().position());
                break;
            }
        }
        bool onTop = false;
        // The ray may hit a child of the button, such as its label, so the hit's parents are
        // searched for the button too. A covered button is reported, but the tap is still sent.
        for (Engine::GameObject* hit = Engine::UiSystem::Raycast(at); hit != nullptr; hit = hit->parent()) {
            onTop = onTop || hit == object;
        }
        EXPECT_TRUE(onTop) << object->name() << " is covered";
        board->game().Tap(at.x, at.y);
        board->game().Step(2);
    }

    // Gives one entry for each event of that name, in the order reported. An event without a place
    // adds an empty string, so it still counts and a comparison with the expected list fails.
    [[nodiscard]] std::vector<std::string> Reported(const std::string& name) const {
        std::vector<std::string> places;
        for (const auto& e : analytics->script()->events) {
            if (e.name == name) {
                places.push_back(e.properties.value("place", ""));
            }
        }
        return places;
    }
    // A missing bottom panel or label gives an empty text, which fails the comparison with a
    // number instead of stopping the run.
    [[nodiscard]] std::string CounterText() const {
        const GameBottomUI* bottom = board->form()->BottomUI();
        auto* label = bottom != nullptr && bottom->CounterLabel() != nullptr
                          ? bottom->CounterLabel()->GetComponent<Engine::Label>()
                          : nullptr;
        return label != nullptr ? label->text : "";
    }

    // The fixture keeps its own reference, so tests can change the script and read its call counts
    // while the game uses the service.
    std::shared_ptr<Engine::TestAdMediation> ads = std::make_shared<Engine::TestAdMediation>();
    std::shared_ptr<Engine::TestEventAnalytics> analytics = std::make_shared<Engine::TestEventAnalytics>();
    // A pointer, so the constructor and destructor can choose the moment the game starts and ends
    // relative to the services.
    std::unique_ptr<BoardHarness> board;
    Framework::EventSubscriptions granted;
    std::vector<int> shotEvents;
};

// Goes the player's way: lose, close the fail screen, press retry, and repeat until the draw makes
// the offer. Fifteen misses have a chance of (2/3)^15, about 0.2%.
TEST_F(ExtraShotsOffer, ARetryFromTheRetryDialogCanOfferAVideoForMoreShots) {
    WatchVideoForm* form = nullptr;
    for (int attempt = 0; attempt < 15 && form == nullptr; ++attempt) {
        // Later passes need no new board: the retry has restarted the same one-shot level, so one
        // more shot loses it again.
        ASSERT_TRUE(attempt == 0 ? Lose() : (board->Shoot(0, 2), true));
        ASSERT_TRUE(
            board->game().StepUntil([] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameFailForm); }, 900));
        board->game().StepSeconds(0.6f);
        Tap(dynamic_cast<GameFailForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameFailForm))->closeBtn());
        ASSERT_TRUE(board->game().StepUntil(
            [] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameRetryForm); }, 300));
        board->game().StepSeconds(0.6f);
        // Lives are put back to 3 on each pass, so repeated losses cannot leave the retry without
        // one.
        Save()->Life(3);
        Save()->LifeConsumeTime(Utils::GetTimeNow());
        Tap(dynamic_cast<GameRetryForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameRetryForm))->retryBtn());
        // The retry waits for its interstitial's close before the level starts over.
        ASSERT_TRUE(board->game().StepUntil(
            [] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameRetryForm) == nullptr; }, 300));
        board->game().Step(2);
        RunStartQueue();
        form = Offer();
    }
    ASSERT_NE(form, nullptr) << "fifteen retries never drew the offer";
    EXPECT_FALSE(board->logic().IsTouchEnabled()) << "the board waits for the offer";
    board->game().StepSeconds(0.6f);
    // The level starts with one shot, which is in the lowest band (20 or fewer), so one is offered
    // and the counter ends at 1 + 1 = 2.
    EXPECT_EQ(form->NumText()->text, "+1");
    EXPECT_EQ(form->Title()->text, "Extra shots");
    EXPECT_EQ(form->Tip()->text, "Watch a video and get 1 extra shot(s)!");

    Tap(form->OkBtn());
    ASSERT_TRUE(board->game().StepUntil([this] { return Offer() == nullptr && StartQueueDone(); }, 300));
    board->game().StepSeconds(1.5f); // the icon's flight to the counter
    EXPECT_EQ(ads->script()->showRewardedCalls, 1);
    EXPECT_EQ(shotEvents, std::vector<int>{1});
    EXPECT_EQ(board->logic().BallNum(), 2);
    EXPECT_EQ(CounterText(), "2");
    EXPECT_TRUE(board->logic().IsTouchEnabled());
    EXPECT_FALSE(Global::IsRetry);
    EXPECT_EQ(Reported("display_reward_video"), std::vector<std::string>{"RewardBall"});
    EXPECT_EQ(Reported("display_reward_video_finish"), std::vector<std::string>{"RewardBall"});
}

// The cases sit on both sides of each band's edge: up to 20 shots left offer 1, 21 to 40 offer 2,
// and 41 offers 3.
TEST_F(ExtraShotsOffer, OffersShotsByTheShotsLeftAndAddsThemAfterTheVideo) {
    struct Case {
        int shotsLeft;
        int offered;
    };
    for (const Case& c : std::vector<Case>{{20, 1}, {21, 2}, {40, 2}, {41, 3}}) {
        SCOPED_TRACE(c.shotsLeft);
        shotEvents.clear();
        ASSERT_TRUE(Play(c.shotsLeft));
        // No replacement count is passed: each restart brings back the count the level was built
        // with, which is the case's shotsLeft.
        WatchVideoForm* form = RetryUntilOffered();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Count(), c.offered);
        EXPECT_EQ(form->NumText()->text, "+" + std::to_string(c.offered));
        // The spaces around the number keep a 2 from being found inside a longer number such as
        // 12.
        EXPECT_NE(form->Tip()->text.find(" " + std::to_string(c.offered) + " "), std::string::npos)
            << form->Tip()->text;
        Tap(form->OkBtn());
        ASSERT_TRUE(board->game().StepUntil([this] { return Offer() == nullptr && StartQueueDone(); }, 300));
        board->game().StepSeconds(1.5f);
        EXPECT_EQ(shotEvents, std::vector<int>{c.offered});
        EXPECT_EQ(board->logic().BallNum(), c.shotsLeft + c.offered);
        EXPECT_EQ(CounterText(), std::to_string(c.shotsLeft + c.offered));
        EXPECT_TRUE(board->logic().IsTouchEnabled());
    }
}

// The cases share one board and differ in the shots left, the video at the press and the way out.
// Each must end with the same count it began with and the queue finished.
TEST_F(ExtraShotsOffer, EveryWayOutWithoutAWatchedVideoGivesNoShotsAndGivesTheTouchBack) {
    using K = Engine::AdNoticeKind;
    struct Case {
        const char* name;
        int shotsLeft;
        bool videoAtPress; // a video is loaded when OK is pressed
        // The notices the ad service plays for a show. Opened followed by closed, with no reward
        // between them, is a video left early.
        std::vector<K> notices;
        bool closeAfter; // the close button after OK
        bool tipShown;
        int shows;
    };
    const std::vector<Case> cases = {
        {"no shots left: OK only closes", 0, true, {}, false, false, 0},
        {"no video at the press: the tip, then the close button", 12, false, {}, true, true, 0},
        {"video closed before its reward", 12, true, {K::RewardedVideoOpened, K::RewardedVideoClosed}, true, false, 1},
        {"the close button", 12, true, {}, true, false, 0},
    };
    ASSERT_TRUE(Play(12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shotEvents.clear();
        // The offer is not made without a loaded video, so one is available while it is drawn. The
        // case's own value is set just before the press, which lets the video vanish in between.
        ads->script()->videoAvailable = true;
        ads->script()->rewardedSequence = c.notices;
        // The call count runs on over all the cases, so only the difference belongs to this one.
        const int showsBefore = ads->script()->showRewardedCalls;
        WatchVideoForm* form = RetryUntilOffered({}, c.shotsLeft);
        ASSERT_NE(form, nullptr);
        ads->script()->videoAvailable = c.videoAtPress;
        // This case is picked by its text: a change to the name in the table has to be made here
        // too.
        if (std::string(c.name) != "the close button") {
            Tap(form->OkBtn());
        }
        // The wait doubles as the check: false means that ten frames passed without a tip.
        const bool tip = board->game().StepUntil(
            [] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::TipForm) != nullptr; }, 10);
        EXPECT_EQ(tip, c.tipShown);
        if (tip) {
            auto* toast = dynamic_cast<TipForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::TipForm));
            EXPECT_EQ(toast->tipText()->text, "No AD");
            EXPECT_EQ(Offer(), form) << "the offer stays open under the tip";
            EXPECT_FALSE(board->logic().IsTouchEnabled());
        }
        board->game().StepSeconds(3.0f); // the video's notices, or the tip's time
        // The form is looked up again because it may have closed by now, and its pointer may be
        // used only while it is open.
        if (c.closeAfter && Offer() != nullptr) {
            Tap(form->CloseBtn());
        }
        ASSERT_TRUE(board->game().StepUntil([this] { return Offer() == nullptr && StartQueueDone(); }, 300));
        board->game().StepSeconds(1.5f);
        EXPECT_EQ(ads->script()->showRewardedCalls - showsBefore, c.shows);
        EXPECT_TRUE(shotEvents.empty());
        EXPECT_EQ(board->logic().BallNum(), c.shotsLeft);
        EXPECT_TRUE(board->logic().IsTouchEnabled());
        EXPECT_FALSE(Global::IsRetry);
    }
    EXPECT_TRUE(Reported("display_reward_video_finish").empty());
}

// Each row breaks one condition and keeps the others met, so a missing offer can be put down to
// that one. Were the condition ignored, twelve attempts would all miss with a chance below 1%.
TEST_F(ExtraShotsOffer, IsNotMadeWhenAnyOfItsConditionsFails) {
    struct Case {
        const char* name;
        int level;
        bool retry;
        bool videoFromEntry;
        bool startBoosterChosen;
        bool videoLoaded;
    };
    const std::vector<Case> cases = {
        {"below level 18", 17, true, false, false, true},
        {"not a retry", 20, false, false, false, true},
        {"a start booster came from a video", 20, true, true, false, true},
        {"a start booster was chosen", 20, true, false, true, true},
        {"no video loaded", 20, true, false, false, false},
    };
    ASSERT_TRUE(Play(12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save()->Level(c.level);
        ads->script()->videoAvailable = c.videoLoaded;
        // Enough starts that the one-in-three draw comes up many times.
        EXPECT_EQ(RetryUntilOffered(
                      [&c] {
                          // Set anew before each restart, because a level start clears the retry
                          // and video flags and the second attempt would otherwise test something
                          // else.
                          Global::StartBooster =
                              c.startBoosterChosen ? std::vector<int>{BoosterId::ExtraBalls} : std::vector<int>{};
                          Global::IsRetry = c.retry;
                          Global::GetVideoRewardBooster = c.videoFromEntry;
                      },
                      -1, 12),
                  nullptr);
        // Tells a queue that ran to its end without an offer from one that merely used up its
        // frames.
        EXPECT_TRUE(StartQueueDone());
        EXPECT_FALSE(Global::GetVideoRewardBooster) << "the attempt's video booster is forgotten";
        EXPECT_FALSE(Global::IsRetry);
    }
}

// The offer drawn with the game's sprites, kept as watch_video_form.png in the build folder for review: its
// texts in English and the light behind the shots turning.
TEST(ExtraShotsOfferPicture, ShowsTheShotsOfferedAndTurnsItsLight) {
    auto options = ::Plinthra::Test::FormsWorld::Fixed();
    options.render = true;
    ::Plinthra::Test::FormsWorld world(options);
    // Set before the form opens, since the offer's size follows from it: 25 is in the band from 21
    // to 40, which gives +2.
    GameLogic::Instance()->BallNum(25);
    auto* form = world.Open<WatchVideoForm>(UIFormId::WatchVideoForm);
    ASSERT_NE(form, nullptr);
    world.harness.StepSeconds(1.0f);
    EXPECT_EQ(form->NumText()->text, "+2");
    EXPECT_EQ(form->Tip()->text, "Watch a video and get 2 extra shot(s)!");
    EXPECT_EQ(form->BtnText()->text, "Watch");
    // The angle is sampled a second apart, and a smaller value later means a clockwise turn.
    const float turned = form->Light()->transform().localRotation;
    world.harness.StepSeconds(1.0f);
    EXPECT_LT(form->Light()->transform().localRotation, turned) << "the light turns clockwise";
    EXPECT_TRUE(world.harness.runtime().SaveScreenshot(std::filesystem::current_path() / "watch_video_form.png"));
    // The streamed part is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    // The game logic is a singleton that outlives this world, so its count is put back for the
    // tests that follow.
    GameLogic::Instance()->BallNum(0);
}

} // namespace
} // namespace Korvani::Plinthra
