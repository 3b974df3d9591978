// Booster stock and the in-level boosters through the real loop: counts that never go below 0, unlocking at
// a level with the first free ones (once), the stock across a save and reload, the booster buttons and their
// four uses, the colour ball's shot and the dragon egg's blast.
#include "board/BoardEvents.h"
#include "board/BoosterManager.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/AddressablePreload.h"
#include "forms/MaskForm.h"
#include "forms/UIFormStateManger.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DataTableExtension.h"
#include "levelscreens/GameBooster.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/LevelScreenEvents.h"
#include "map/MapEvents.h"
#include "platform/assets/Asset.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/UserAllDataManager.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserMapData.h"
#include "services/ServiceEvents.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::Describe;
using Rows = std::vector<std::vector<int>>;

// Asks the manager at each call instead of keeping a pointer, so a case that drops the held data
// with ForgetUserData never goes on with a stale copy.
std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

// The booster table, which the board harness does not load.
bool LoadBoosterTable(BoardHarness& board) {
    // Returns false rather than asserting, so the calling test decides what a missing table means.
    auto* tables = GameEntry::DataTable;
    if (tables == nullptr) {
        return false;
    }
    // A table that already has rows is kept, so a second call does not load it again.
    if (tables->GetDataTable<DRBooster>() != nullptr && tables->GetDataTable<DRBooster>()->Count() > 0) {
        return true;
    }
    bool loaded = false;
    bool failed = false;
    Framework::EventSubscriptions events;
    // The board's address goes out as the load's user data and comes back in the event, which
    // tells this load from any other. Both handlers are in place before the load starts, so its
    // answer cannot come too early to be heard.
    events.On<Framework::LoadDataTableSuccessEventArgs>(
        [&](void*, Framework::LoadDataTableSuccessEventArgs& e) { loaded = loaded || e.UserData == &board; });
    events.On<Framework::LoadDataTableFailureEventArgs>(
        [&](void*, Framework::LoadDataTableFailureEventArgs& e) { failed = failed || e.UserData == &board; });
    DataTableExtension::LoadDataTable(tables, "Booster", AssetUtility::GetDataTableAsset("Booster", true), &board);
    // A failure ends the wait at once and the limit of 120 ends one that gets no answer; in both
    // cases `loaded` is still false and so is the result.
    return board.game().StepUntil([&] { return loaded || failed; }, 120) && loaded;
}

// Needs LoadBoosterTable to have succeeded first, because the table is used without a null check.
const DRBooster* Row(int id) {
    return GameEntry::DataTable->GetDataTable<DRBooster>()->GetDataRow(id);
}

// A fresh stock: nothing unlocked, nothing held.
void EmptyStock() {
    // Unlocks and counts are two separate containers in the save, so both have to be emptied: an
    // id can be unlocked with none held, or held without being unlocked.
    Save()->UnlockBooster().clear();
    Save()->Booster().clear();
}

TEST(BoosterStock, CountsNeverGoBelowZero) {
    // Each case writes the starting count straight into the save and then goes through AddBooster
    // once. For the first, 2 - 5 would be -3, and 0 is expected both from the getter and in the
    // save itself.
    struct Case {
        const char* name;
        int start; // -1: the id has no entry
        int add;
        int count;
    };
    const std::vector<Case> cases = {
        {"a spend beyond the stock leaves 0", 2, -5, 0},
        {"a spend on an absent id stores 0", -1, -5, 0},
        {"a gift adds", 3, 2, 5},
        {"a gift to an absent id", -1, 4, 4},
    };
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    BoosterManager* stock = BoosterManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyStock();
        // A negative start leaves the map without the key, which is a different state from a key
        // that holds 0.
        if (c.start >= 0) {
            Save()->Booster()["1003"] = c.start;
        }
        stock->AddBooster(1003, c.add);
        EXPECT_EQ(stock->GetBoosterCount(1003), c.count);
        // Asserted, not expected, because at() below throws on a missing key.
        ASSERT_TRUE(Save()->Booster().contains("1003")) << "kept under the id in decimal";
        EXPECT_EQ(Save()->Booster().at("1003"), c.count);
    }
    // An id that was never added reads as 0 instead of failing.
    EXPECT_EQ(stock->GetBoosterCount(1999), 0);
}

TEST(BoosterStock, UnlockingAtALevelGivesTheFirstOnesOnceAndQueuesOnlyThatLevelsNotice) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(LoadBoosterTable(board));
    EmptyStock();
    BoosterManager* stock = BoosterManager::Instance();
    // The global level and the level passed in are kept equal, so the case does not depend on
    // which of the two is read.
    Global::Level = 20;
    stock->UnlockBooster(20, true);
    // Table order; every row whose unlock level is reached, the skills (no free ones) too.
    const std::vector<std::pair<int, int>> unlocked = {{1001, 3}, {1002, 3}, {1003, 2}, {1005, 3},
                                                       {1006, 2}, {1007, 0}, {1008, 0}};
    // Collected in the order of the list above and compared as a whole with the save, so an extra,
    // missing or reordered id fails as well.
    std::vector<int> ids;
    for (const auto& [id, count] : unlocked) {
        ids.push_back(id);
        EXPECT_TRUE(stock->IsBoosterUnlock(id)) << id;
        EXPECT_EQ(stock->GetBoosterCount(id), count) << id;
    }
    EXPECT_EQ(Save()->UnlockBooster(), ids);
    EXPECT_FALSE(stock->IsBoosterUnlock(1004)) << "unlocks at 22";
    auto* queue = UIFormStateManger::Instance();
    // A notice is found by a key made of the form state and the booster id, so each booster can be
    // asked about on its own.
    const auto noticeOf = [&](int id) {
        return queue->HasPending(UIFormStateManger::KeyOf(UIFormStateType::BoosterUnlockFormState, id));
    };
    EXPECT_TRUE(noticeOf(1008)) << "unlocks at the level just won";
    EXPECT_FALSE(noticeOf(1001)) << "an earlier level's booster comes without a notice";
    EXPECT_EQ(queue->PendingCount(), 1u);

    // A later pass gives nothing twice.
    stock->AddBooster(1001, -1);
    // One of the three free 1001s was just spent. A second grant would bring the 2 up to 5, and a
    // second unlock would make the saved id list longer.
    stock->UnlockBooster(20, true);
    EXPECT_EQ(stock->GetBoosterCount(1001), 2);
    EXPECT_EQ(Save()->UnlockBooster(), ids);
    // Without the notice flag nothing is queued.
    queue->Clear();
    // The queue was cleared first because the notice for 1008 was still waiting in it. Level 22
    // now opens 1004 with its two free ones, yet the queue has to stay empty.
    stock->UnlockBooster(22, false);
    EXPECT_TRUE(stock->IsBoosterUnlock(1004));
    EXPECT_EQ(stock->GetBoosterCount(1004), 2);
    EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST(BoosterStock, TheStockSurvivesASaveAndReload) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(LoadBoosterTable(board));
    EmptyStock();
    BoosterManager* stock = BoosterManager::Instance();
    // Level 16 is enough for 1001, 1002 and 1003, which start with 3, 3 and 2. The two changes
    // below make that 2 for 1001 and 5 for 1003, while 1002 keeps its 3.
    stock->UnlockBooster(16, false);
    stock->AddBooster(1003, 3);
    stock->AddBooster(1001, -1);
    // Saving has to come before forgetting; the other way round the changes made in memory would
    // be lost.
    UserAllDataManager::Instance()->AllSave(false);
    UserDataManager::Instance()->ForgetUserData();
    // With nothing held in memory, the counts checked below can only come from what was saved.
    ASSERT_EQ(UserDataManager::Instance()->HeldUserData(), nullptr);
    // The next read loads the file written above.
    EXPECT_EQ(stock->GetBoosterCount(1003), 5);
    EXPECT_EQ(stock->GetBoosterCount(1001), 2);
    EXPECT_EQ(stock->GetBoosterCount(1002), 3);
    EXPECT_TRUE(stock->IsBoosterUnlock(1003));
    EXPECT_FALSE(stock->IsBoosterUnlock(1004));
}

// --- the buttons ---

struct Buttons {
    // Declared before the subscriptions, so it is built before them and destroyed after them.
    BoardHarness board;
    Framework::EventSubscriptions events;
    int readyEvents = 0;
    int readyColour = 0;
    int threeBall = 0;
    int teachEnd = 0;
    int teachPos = 0;
    // The properties of each rec_use event in the order they arrived; other analytics events are
    // filtered out, so an empty list means no use was reported.
    std::vector<AnalyticsProperties> recUse;

    // The handlers capture `this`, so the object has to stay where it was built: a copy or a move
    // would leave them counting into the old one.
    Buttons() {
        events.On<GameFormUpdateReadyBubbleEventArgs>([this](void*, GameFormUpdateReadyBubbleEventArgs& e) {
            ++readyEvents;
            readyColour = e.color;
        });
        events.On<GameFormChangeToThreeBallEventArgs>(
            [this](void*, GameFormChangeToThreeBallEventArgs&) { ++threeBall; });
        events.On<TextTeachEndEventArgs>([this](void*, TextTeachEndEventArgs&) { ++teachEnd; });
        events.On<TextTeachPosEventArgs>([this](void*, TextTeachPosEventArgs&) { ++teachPos; });
        events.On<TaLogEventArgs>([this](void*, TaLogEventArgs& e) {
            if (e.eventName == AnalyticsEvent::rec_use) {
                recUse.push_back(e.properties);
            }
        });
    }

    // The checks run left to right and stop at the first failure, so the board is entered only
    // with the booster table in place. The default row has a pair of colour 1 at the left end and
    // a single 3 in the last of its twelve cells.
    bool Enter(const Rows& rows = {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}}) {
        return board.ready() && LoadBoosterTable(board) &&
               board.EnterBoard(BoardHarness::Fixture(rows, {1, 1, 1, 1, 1}, "Pet", 5));
    }

    // The level screen's own button for `id`, bound anew so it sees the stock the case set up.
    GameBooster* Make(int id) {
        // Without a level screen the loop does not run at all, and the call ends in the failure
        // below. Buttons that have no table row bound are passed over.
        for (int i = 0; board.form() != nullptr && i < GameForm::kBoosterCount; ++i) {
            GameBooster* button = board.form()->Booster(i);
            if (button != nullptr && button->config != nullptr && button->config->Id() == id) {
                // The button takes lock state and count from the save here, so a case has to set
                // up unlocks, stock and level before it calls Make.
                button->Init(Row(id));
                return button;
            }
        }
        // This marks the test as failed but does not stop it, so callers still have to check for
        // null before they use the button.
        ADD_FAILURE() << "the level screen has no button for booster " << id;
        return nullptr;
    }

    // Invokes the button's click directly, without a touch on the screen, then runs the loop two
    // steps so that a case reads the state after the tap has worked through.
    void Tap(GameBooster* button) {
        button->boosterNode->Invoke();
        board.game().Step(2);
    }
};

// The question mark is neither a count nor the plus, so a button without a label fails the
// comparison instead of crashing the test.
std::string Label(const GameBooster* button) {
    return button->boosterNum ? button->boosterNum->text : "?";
}

TEST(BoosterButton, AvailableOnceUnlockedOrPastItsLevel) {
    // Booster 1003 opens at level 16. Without an unlock entry the level has to be past that, so 16
    // is still locked and 17 is not; with an entry even level 3 will do.
    struct Case {
        const char* name;
        bool unlocked;
        int level;
        bool available;
    };
    const std::vector<Case> cases = {
        {"locked at its own level", false, 16, false},
        {"past its level without an unlock", false, 17, true},
        {"unlocked", true, 3, true},
    };
    Buttons b;
    ASSERT_TRUE(b.Enter());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyStock();
        if (c.unlocked) {
            Save()->UnlockBooster().push_back(1003);
        }
        // Set before Make, because binding the button is what evaluates the level.
        Global::Level = c.level;
        GameBooster* button = b.Make(1003);
        ASSERT_NE(button, nullptr);
        // The lock and the usable button exclude each other: exactly one of them is active in each
        // case.
        EXPECT_EQ(button->boosterLock->activeSelf(), !c.available);
        EXPECT_EQ(button->boosterNode->gameObject()->activeSelf(), c.available);
        EXPECT_EQ(button->boosterBg->activeSelf(), c.available);
        if (c.available) {
            EXPECT_EQ(Label(button), "+") << "an empty stock shows the plus";
            // The same button is bound again for each case. A listener left over from an earlier
            // binding would make this 2, and one tap would then act twice.
            EXPECT_EQ(button->boosterNode->listenerCount(), 1u);
        }
    }
    std::vector<int> inLevel;
    for (const DRBooster* row : GameBooster::InLevelBoosterRows()) {
        inLevel.push_back(row->Id());
    }
    // The table also has ids from 1005 up, as the unlock test shows; those do not belong among the
    // in-level buttons.
    EXPECT_EQ(inLevel, (std::vector<int>{1001, 1002, 1003, 1004}));
    // At a width of 1080 the scale grows evenly from 1 at height 1920 to 1.33 at 2340. Height 2160
    // lies 240 of the 420 in between, so 1 + 0.33 * 240 / 420 gives 1.1886. A width of 0 yields 1
    // and must not be divided by.
    const std::vector<std::tuple<int, int, float>> scales = {
        {1080, 1920, 1.0f}, {1080, 2340, 1.33f}, {1080, 2160, 1.1886f}, {0, 100, 1.0f}};
    for (const auto& [w, h, s] : scales) {
        EXPECT_NEAR(GameBooster::ScaleFor(w, h), s, 0.001f) << w << "x" << h;
    }
}

TEST(BoosterButton, TheColourBallAndTheDragonEggAreTakenFromStockWhenPutOnAndGivenBackWhenTakenOff) {
    // Stock moves at the tap, not at the shot: colour ball on and off goes 2, 1, 2. With an empty
    // stock, or with a skill already on the ready bubble, the tap changes neither the stock nor
    // the bubble.
    struct Case {
        const char* name;
        int id;
        int stock;
        bool skillReady; // a fired skill is on the ready bubble
        int taps;
        int stockAfter;
        std::string ready; // the ready bubble's type afterwards
        const char* label;
    };
    const std::vector<Case> cases = {
        {"colour ball on", 1003, 2, false, 1, 1, "COLOR_BUBBLE", "1"},
        {"colour ball on and off", 1003, 2, false, 2, 2, "BUBBLE", "2"},
        {"colour ball with an empty stock", 1003, 0, false, 1, 0, "BUBBLE", "+"},
        {"colour ball on a skill bubble", 1003, 2, true, 1, 2, "SKILL_BUBBLE", "2"},
        {"dragon egg on", 1004, 1, false, 1, 0, "DRAGON_BUBBLE", "+"},
        {"dragon egg on and off", 1004, 1, false, 2, 1, "BUBBLE", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buttons b;
        ASSERT_TRUE(b.Enter());
        GameLogic& logic = b.board.logic();
        EmptyStock();
        Save()->UnlockBooster().push_back(c.id);
        BoosterManager::Instance()->AddBooster(c.id, c.stock);
        // Noted before anything is put on, to compare with the colour after the booster has been
        // taken off again.
        const int colour = logic.ReadyBubble()->Color();
        // Has to happen before the taps, so that the button meets a ready bubble that is already
        // taken.
        if (c.skillReady) {
            logic.ChangeShootBubbleToSkillBubble(1);
        }
        GameBooster* button = b.Make(c.id);
        ASSERT_NE(button, nullptr);
        for (int t = 0; t < c.taps; ++t) {
            b.Tap(button);
        }
        EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(c.id), c.stockAfter);
        EXPECT_EQ(logic.ReadyBubble()->BubbleType(), c.ready);
        EXPECT_EQ(Label(button), c.label);
        // Derived from the expected type, so the skill bubble case counts as off although its
        // ready bubble is no plain one either.
        const bool on = c.ready == "COLOR_BUBBLE" || c.ready == "DRAGON_BUBBLE";
        // The flag follows what is on the ready bubble now; taking the booster off clears it
        // again, so it does not mean that one was used earlier in the level.
        EXPECT_EQ(c.id == 1003 ? logic.ColorBallUsed : logic.DragonEggUsed, on);
        if (c.ready == "BUBBLE") {
            EXPECT_EQ(logic.ReadyBubble()->Color(), colour) << "taken off, the bubble has its colour back";
        }
        if (on) {
            // A ball booster has no colour of its own, so the update event carries -1 in place of
            // one.
            EXPECT_EQ(b.readyColour, -1);
        }
        EXPECT_TRUE(b.recUse.empty()) << "a ball booster is reported when it lands";
    }
}

TEST(BoosterButton, ThreeBallsAndTheGuideLineWorkOncePerLevel) {
    struct Case {
        int id;
        int stock;
        int stockAfter;
        int price;
        int name;
    };
    // The last row repeats 1001 with nothing in stock: no use, no report, and so no price or item
    // to compare.
    const std::vector<Case> cases = {{1001, 2, 1, 30, 101001}, {1002, 1, 0, 40, 101002}, {1001, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Buttons b;
        ASSERT_TRUE(b.Enter());
        GameLogic& logic = b.board.logic();
        EmptyStock();
        Save()->UnlockBooster().push_back(c.id);
        BoosterManager::Instance()->AddBooster(c.id, c.stock);
        GameBooster* button = b.Make(c.id);
        ASSERT_NE(button, nullptr);
        // Tapped twice on purpose. With two 1001s in stock a second use would leave 0 instead of
        // the expected 1, so it is the once-per-level rule that stops it and not the stock.
        b.Tap(button);
        b.Tap(button);
        const bool used = c.stock > 0;
        EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(c.id), c.stockAfter);
        // Asserted so that reading the first entry below is valid.
        ASSERT_EQ(b.recUse.size(), used ? 1u : 0u);
        if (used) {
            // std::get throws when the property holds another type, so this also fixes that the
            // numbers are reported as 64-bit integers.
            EXPECT_EQ(std::get<std::int64_t>(b.recUse[0].at("item")), c.name);
            EXPECT_EQ(std::get<std::int64_t>(b.recUse[0].at("price")), c.price);
            EXPECT_EQ(std::get<std::int64_t>(b.recUse[0].at("amount")), 1);
        }
        if (c.id == 1001) {
            EXPECT_EQ(logic.ThreeBallUsed, used);
            EXPECT_EQ(b.threeBall, used ? 1 : 0);
        } else {
            // Expected without looking at `used`, because the one guide line case has stock. A row
            // for 1002 with an empty stock would need its own branch.
            EXPECT_TRUE(logic.GuideLineUsed());
            EXPECT_TRUE(Save()->UserMapData()->guideLineUsed) << "mirrored into the level snapshot";
            EXPECT_EQ(b.readyEvents, 1);
            EXPECT_EQ(b.readyColour, -1);
        }
    }
}

TEST(BoosterButton, ATutorialPointsAtItsButtonWhichThenWorksWithoutStock) {
    Buttons b;
    ASSERT_TRUE(b.Enter());
    GameLogic& logic = b.board.logic();
    EmptyStock();
    // Unlocked but with no stock, so any use that happens below can come only from the tutorial.
    Save()->UnlockBooster() = {1001, 1003};
    GameBooster* threeBalls = b.Make(1001);
    GameBooster* colourBall = b.Make(1003);
    ASSERT_TRUE(threeBalls != nullptr && colourBall != nullptr);
    logic.Teaching = true;
    // Only the last string names a button: it has the leading 2 and a numeric id after the
    // underscore. The others lack the id, start with another number, or carry text where the id
    // belongs.
    for (const char* trigger : {"", "2", "3_1001", "2_abc", "2_1001"}) {
        auto* e = TextTeachTriggerEventArgs::Acquire();
        e->trigger = trigger;
        Framework::Events()->Fire(nullptr, e);
    }
    b.board.game().Step(3);
    // The mark is set on the named button alone, and it is what lets the tap below through without
    // stock.
    EXPECT_TRUE(threeBalls->isTeachGo);
    EXPECT_FALSE(colourBall->isTeachGo);
    EXPECT_EQ(b.teachPos, 1) << "only the named button answers";
    // While the tutorial points elsewhere, a tap on another button neither uses the booster nor
    // ends the tutorial step.
    b.Tap(colourBall);
    EXPECT_FALSE(logic.ColorBallUsed) << "not the tutorial's target";
    EXPECT_EQ(b.teachEnd, 0);
    b.Tap(threeBalls);
    EXPECT_EQ(b.teachEnd, 1);
    EXPECT_TRUE(logic.ThreeBallUsed) << "the tutorial's use needs no stock";
    // The free use takes nothing from the stock, so the count stays at 0, and it is not reported
    // as a use either.
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(1001), 0);
    EXPECT_TRUE(b.recUse.empty());

    // A purchase refreshes only the bought booster's count.
    logic.Teaching = false;
    // Changing the stock does not redraw a button by itself. Both boosters get five, but only the
    // one named in the purchase event shows them; the other keeps its plus.
    BoosterManager::Instance()->AddBooster(1001, 5);
    BoosterManager::Instance()->AddBooster(1003, 5);
    auto* bought = BuyBoosterEventArgs::Acquire();
    bought->configId = 1001;
    Framework::Events()->Fire(nullptr, bought);
    b.board.game().Step(3);
    EXPECT_EQ(Label(threeBalls), "5");
    EXPECT_EQ(Label(colourBall), "+");
}

// --- on the board ---

TEST(ColourBall, PopsEveryGroupItTouchesWhateverItsSizeAndRaisesTheCombo) {
    Buttons b;
    // The ball lands in the empty cell 2 between a pair of colour 1 and a pair of colour 2 and
    // touches both. The 3 in cell 11 has no contact with it.
    ASSERT_TRUE(b.Enter({{1, 1, 0, 2, 2, 0, 0, 0, 0, 0, 0, 3}}));
    GameLogic& logic = b.board.logic();
    // The starting combo enters the score. With S as the standard score, four pops give 4 * S and
    // each pair adds 2 * S * 1, so 8 * S in all.
    logic.Combo(1);
    logic.SetColorBubble();
    ASSERT_EQ(logic.ReadyBubble()->BubbleType(), "COLOR_BUBBLE");
    b.board.Shoot(0, 2);
    ASSERT_TRUE(b.board.Settle());
    b.board.game().Step(2);
    // Four plain pops, each pair's bonus at the combo before the shot.
    EXPECT_EQ(logic.Score(), 4 * Config::StandardBubbleScore + 2 * 2 * Config::StandardBubbleScore * 1);
    // One step for each of the two groups popped: 1 + 2.
    EXPECT_EQ(logic.Combo(), 3);
    EXPECT_FALSE(logic.ColorBallUsed);
    EXPECT_EQ(Describe(logic.GetBubble(0, 0)), ".");
    EXPECT_EQ(Describe(logic.GetBubble(0, 4)), ".");
    EXPECT_EQ(Describe(logic.GetBubble(0, 11)), "BUBBLE:3");
    // The bonus is announced once per group, while the skill charge below comes once per popped
    // bubble.
    EXPECT_EQ(b.board.EventCount("GameFormShowExtraScoreEventArgs"), 2);
    EXPECT_EQ(b.board.EventCount("GameFormChargeSkillEventArgs"), 4);
    ASSERT_EQ(b.recUse.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(b.recUse[0].at("item")), 101003);
    // The level snapshot has to follow score and combo, not only the running game.
    EXPECT_EQ(Save()->UserMapData()->score, logic.Score());
    EXPECT_EQ(Save()->UserMapData()->combo, logic.Combo());
    EXPECT_EQ(MaskForm::ShowCount(), 0);
}

TEST(DragonEgg, ClearsFromTheLowestRowWithinFourBelowUpToFourAboveOneRowEvery80ms) {
    // The lowest row is the smaller of egg row + 4 and the last occupied row. An egg in row 0
    // under six full rows reaches row 4 and leaves row 5; an egg in row 1 with four full rows
    // starts at row 3, though its reach would be row 5.
    struct Case {
        const char* name;
        int fullRows; // of colour 1, then empty rows up to six
        GridPos egg;
        int lowest;    // the lowest row the blast reaches
        int untouched; // a row below the blast that stands while it runs, -1 for none
    };
    const std::vector<Case> cases = {
        {"four rows below the egg are the limit", 6, {0, 5}, 4, 5},
        {"from the lowest occupied row", 4, {1, 5}, 3, -1},
        {"rows above the top do not exist", 6, {1, 5}, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows;
        // Even rows have 12 cells and odd rows 11; rows past fullRows stay empty lists.
        for (int r = 0; r < 6; ++r) {
            rows.emplace_back(r < c.fullRows ? std::vector<int>(r % 2 == 0 ? 12 : 11, 1) : std::vector<int>{});
        }
        // Frees the cell the egg is shot into. The egg's row must be one of the full rows, since
        // an empty list has no such cell to index.
        rows[static_cast<std::size_t>(c.egg.row)][static_cast<std::size_t>(c.egg.col)] = 0;
        rows[0][0] = Config::IRON_BUBBLE;
        rows[1][0] = 101000001; // chained
        Buttons b;
        ASSERT_TRUE(b.Enter(rows));
        GameLogic& logic = b.board.logic();
        int phoenix = 0;
        b.events.On<GameFormShowPhoenixEventArgs>([&](void*, GameFormShowPhoenixEventArgs&) { ++phoenix; });
        logic.SetDragonBubble();
        b.board.Shoot(c.egg.row, c.egg.col);
        // Only plain bubbles count, so the iron in row 0 and the chained bubble in row 1, which
        // survive the blast, do not keep their rows from being gone.
        const auto rowGone = [&](int r) {
            for (int col = 0; col < GameLogic::GetColNum(r); ++col) {
                const Bubble* bubble = logic.GetBubble(r, col);
                if (bubble != nullptr && bubble->BubbleType() == "BUBBLE") {
                    return false;
                }
            }
            return true;
        };
        // The blast starts 1 s after landing with its lowest row, then one row up every 0.08 s.
        int frames = 0;
        // Step -1 looks at 0.96 s, when no row may be gone yet. Each later look falls halfway
        // between two rows: step 0 at 1.04 s, step 1 at 1.12 s.
        for (int step = -1; step <= c.lowest; ++step) {
            const float at = 1.0f + static_cast<float>(step) * 0.08f + 0.04f;
            SCOPED_TRACE(at);
            const int target = static_cast<int>(at * 60.0f + 0.5f);
            // Advances by the difference to a frame number counted from the shot, here 58, then
            // 62, then 67, so the rounding of single steps does not add up.
            b.board.game().Step(target - frames);
            frames = target;
            for (int r = 0; r <= c.lowest; ++r) {
                // With lowest 4 and step 1, rows 3 and 4 must be gone and rows 0 to 2 must still
                // stand, which checks order and pace together.
                EXPECT_EQ(rowGone(r), r >= c.lowest - step) << "row " << r;
            }
            // Left out at the last step, when the top row has gone and the mask need no longer be
            // held.
            if (step < c.lowest) {
                EXPECT_GT(MaskForm::ShowCount(), 0) << "the blast holds the input mask";
                if (c.untouched >= 0) {
                    EXPECT_FALSE(rowGone(c.untouched)) << "below the blast";
                }
            }
        }
        EXPECT_EQ(phoenix, 1);
        EXPECT_EQ(Describe(logic.GetBubble(0, 0)).rfind("IRON_BUBBLE", 0), 0u) << "iron stays";
        EXPECT_EQ(Describe(logic.GetBubble(1, 0)).rfind("CHAIN_BUBBLE", 0), 0u) << "a chained bubble stays";
        // Combo, flag, report and mask are final only once the board has come to rest, so they are
        // read after this.
        ASSERT_TRUE(b.board.Settle(900));
        EXPECT_EQ(logic.Combo(), 2) << "the egg raises the combo by two";
        EXPECT_FALSE(logic.DragonEggUsed);
        ASSERT_EQ(b.recUse.size(), 1u);
        EXPECT_EQ(std::get<std::int64_t>(b.recUse[0].at("item")), 101004);
        EXPECT_EQ(MaskForm::ShowCount(), 0);
    }
}

} // namespace
} // namespace Korvani::Plinthra
