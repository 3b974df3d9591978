// The text tutorials on the real loop: each Guide row opens at its level and trigger, points at its target,
// ends by the player's press and the level goes on; a step whose target cannot be pressed ends by itself.
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRGuide.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DataTableExtension.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/GameBooster.h"
#include "levelscreens/GameBottomUI.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameSkillBtn.h"
#include "levelscreens/LevelNoticeForms.h"
#include "levelscreens/TextTeachForm.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/DataTableFormat.h"
#include "platform/framework/Procedure.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::GameHarness;

// Plays the text tutorials on a running board and checks when they open, what they point at, what
// ends them and whether the level can be played afterwards. The fixture loads the tables and
// enters ProcedureMain, on which the popup queue runs; Reach then brings a level to its tutorial.
// Two tests take rows from the Guide table, and two build rows in code and open the form with them
// directly. The logic's Teaching flag is shared by all of this: it is checked during and after the
// steps and cleared in teardown.
bool LoadTables(BoardHarness& board, const std::vector<std::string>& names) {
    auto* tables = GameEntry::DataTable;
    std::set<std::string> loaded;
    bool failed = false;
    Framework::EventSubscriptions events;
    events.On<Framework::LoadDataTableSuccessEventArgs>(
        [&](void*, Framework::LoadDataTableSuccessEventArgs& e) { loaded.insert(e.DataTableAssetName); });
    events.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { failed = true; });
    for (const auto& name : names) {
        DataTableExtension::LoadDataTable(tables, name, AssetUtility::GetDataTableAsset(name, true), &board);
    }
    return board.game().StepUntil([&] { return failed || loaded.size() >= names.size(); }, 120) && !failed;
}

// The popup queue runs on the map's procedure, as in the game between the map and a level.
void EnterMain(BoardHarness& board) {
    auto& procedures = GameEntry::Procedure->Manager();
    if (procedures.Get<ProcedureMain>() == nullptr) {
        procedures.Add(std::make_unique<ProcedureMain>());
    }
    procedures.ChangeState<ProcedureMain>();
    board.game().Step(2);
}

// Climbs to the nearest canvas but converts with the root canvas's view, so an object on a nested
// canvas is placed correctly too. Without a canvas it records a failure and returns a default
// point.
Engine::Vec2 ScreenOf(const Engine::GameObject* object) {
    for (const Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Engine::Canvas>()) {
            return const_cast<Engine::Canvas*>(canvas)->rootCanvas()->view().WorldToScreen(
                object->transform().position());
        }
    }
    ADD_FAILURE() << "not on a canvas";
    return {};
}

// A real tap at the object's place; fails when something else takes it there.
void TapOn(BoardHarness& board, const Engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    const Engine::Vec2 at = ScreenOf(object);
    const Engine::GameObject* hit = Engine::UiSystem::Raycast(at);
    // Stops at the object or at null. A hit on the label inside a button climbs to the button and
    // passes; a hit on a cover from another branch runs out to null and fails.
    while (hit != nullptr && hit != object) {
        hit = hit->parent();
    }
    EXPECT_EQ(hit, object) << object->name() << " is not on top at its place";
    board.game().Tap(at.x, at.y);
    board.game().Step(2);
}

// The form the player sees on top is this one (forms are named by their template's asset path).
bool OnTop(const std::string& name) {
    // The leading slash makes the whole file name count: "GameForm" does not match a path ending
    // in "/OtherGameForm.json".
    return GameHarness::TopmostVisibleForm().ends_with("/" + name + ".json");
}

// Null when the tutorial is not open. Comparing the result with an earlier pointer tells whether
// the same tutorial is still there.
TextTeachForm* OpenTutorial() {
    return dynamic_cast<TextTeachForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::TextTeachForm));
}

// Both parts are needed: with no current state there may still be states in line. A missing
// manager counts as not idle.
bool QueueIdle() {
    const auto* queue = UIFormStateManger::Instance();
    return queue != nullptr && queue->CurrState() == nullptr && queue->PendingCount() == 0;
}

// GoogleTest builds a new fixture for each test, so each one starts on its own board.
class Tutorials : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the board or the tables again.
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(LoadTables(board, {"Guide", "Booster"}));
        EnterMain(board);
    }
    // A test that stops at a fatal assertion in the middle of a step can leave the flag set, and
    // the board would then take no shots in what follows.
    void TearDown() override { GameLogic::Instance()->Teaching = false; }

    // Waits for the start notices to pass, fills the skill when the row waits for the first full skill, and
    // for the tutorial to show on top.
    TextTeachForm* Reach(const DRGuide& row) {
        // Returns null with a failure recorded when the level does not open. The later waits
        // record a failure and go on, so callers must still check the result for null.
        if (!board.EnterLevel(row.Level())) {
            ADD_FAILURE() << "level " << row.Level() << " did not open";
            return nullptr;
        }
        // A level's picture tutorial comes first; the player closes it.
        const auto* levels = GameEntry::DataTable->GetDataTable<DRLevel>();
        if (const DRLevel* level = levels->GetDataRow(row.Level());
            level != nullptr && !level->GraphTeachImg().empty()) {
            // Looked up afresh at each use. If the picture never came, the wait below has already
            // failed and the tap is skipped.
            const auto picture = [] {
                return dynamic_cast<GraphTeachForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::GraphTeachForm));
            };
            EXPECT_TRUE(board.game().StepUntil([] { return OnTop("GraphTeachForm"); }, 900));
            board.game().StepSeconds(0.5f);
            if (picture() != nullptr) {
                TapOn(board, picture()->okBtn()->gameObject());
            }
        }
        // The queue must be idle with no tutorial open before the skill is filled. This also shows
        // that the row did not open at the level's start already.
        if (row.Trigger() == 2) {
            EXPECT_TRUE(board.game().StepUntil([] { return QueueIdle() && OpenTutorial() == nullptr; }, 900));
            board.logic().FillSkill(1);
        }
        EXPECT_TRUE(board.game().StepUntil([] { return OnTop("TextTeachForm"); }, 900)) << "it shows on top";
        return OpenTutorial();
    }

    BoardHarness board;
};

GameSkillBtn* SkillButton(const GameForm* form, int number) {
    // Skill numbers in the table start at 1 and the form's index at 0, so "1_1" means SkillBtn(0).
    return form->SkillBtn(number - 1);
}

GameBooster* BoosterButton(const GameForm* form, int id) {
    // A button may have no config yet, so that is tested before its id. Null means that no button
    // carries this id.
    for (GameBooster* b : form->gameObject()->GetComponentsInChildren<GameBooster>()) {
        if (b->config != nullptr && b->config->Id() == id) {
            return b;
        }
    }
    return nullptr;
}

// Level 14's skill tutorial comes first: it once locked the level for good.
TEST_F(Tutorials, EveryGuideRowOpensAtItsLevelPointsAtItsTargetAndEndsByThePlayersPress) {
    const auto* table = GameEntry::DataTable->GetDataTable<DRGuide>();
    ASSERT_NE(table, nullptr);
    std::vector<const DRGuide*> rows = table->GetAllDataRows();
    ASSERT_FALSE(rows.empty());
    // Works on a copy of the row pointers, so the table keeps its order. Being stable, it moves
    // only level 14 forward: levels 1, 3, 14, 20 would become 14, 1, 3, 20.
    std::stable_partition(rows.begin(), rows.end(), [](const DRGuide* r) { return r->Level() == 14; });
    for (const DRGuide* row : rows) {
        SCOPED_TRACE("guide row " + std::to_string(row->Id()) + " at level " + std::to_string(row->Level()));
        TextTeachForm* tutorial = Reach(*row);
        ASSERT_NE(tutorial, nullptr) << "the tutorial did not open";
        // Compares pointers, so another row of the same level would not pass.
        EXPECT_EQ(tutorial->config(), row);
        ASSERT_NE(tutorial->tipText(), nullptr);
        EXPECT_FALSE(tutorial->tipText()->text.empty());
        // Read while the tutorial is still open, so the record must be made on showing and not on
        // the closing press.
        const auto seen = UserDataManager::Instance()->GetUserData()->UserFinishedTextTeach();
        EXPECT_NE(std::find(seen.begin(), seen.end(), row->Id()), seen.end()) << "recorded once shown";
        // Level 1 has the hand in place of the text bubble, so just one of the two is active on
        // each row.
        EXPECT_EQ(tutorial->hand()->activeSelf(), row->Level() == 1) << "level 1 shows the hand";
        EXPECT_EQ(tutorial->textBubble()->activeSelf(), row->Level() != 1);

        const std::string kind = TextTeachForm::FinishKind(row->Finish());
        GameForm* screen = board.form();
        ASSERT_NE(screen, nullptr);
        // Taken before the attempted shot below, to prove that the attempt cost nothing.
        const int shots = board.logic().BallNum();
        // Kinds 1 and 2 end by a press on a skill or booster button while the board is held. The
        // others end by a press on the mask.
        if (kind == "1" || kind == "2") {
            board.game().StepSeconds(0.6f);
            ASSERT_EQ(OpenTutorial(), tutorial) << "the target answered, the tutorial waits";
            EXPECT_TRUE(board.logic().Teaching);
            // Skips the kind digit and the underscore: "2_1001" gives booster id 1001.
            const int number = std::stoi(row->Finish().substr(2));
            const Engine::GameObject* target =
                kind == "1" ? SkillButton(screen, number)->gameObject() : BoosterButton(screen, number)->gameObject();
            ASSERT_TRUE(tutorial->arrow()->activeSelf()) << "the arrow shows";
            const Engine::Vec2 arrowAt = ScreenOf(tutorial->arrow());
            const Engine::Vec2 targetAt = ScreenOf(target);
            EXPECT_LT(std::hypot(arrowAt.x - targetAt.x, arrowAt.y - targetAt.y), 2.0f) << "it points at the target";
            // A whole press and release at a point where a shot would normally go, with 30 frames
            // afterwards for a shot to show in the ball count.
            const Engine::Vec2 aim = board.AimPoint(10.0f);
            board.game().PointerDown(aim.x, aim.y);
            board.game().Step(2);
            board.game().PointerUp(aim.x, aim.y);
            board.game().Step(30);
            EXPECT_EQ(board.logic().BallNum(), shots) << "the board takes no shot during the step";
            ASSERT_EQ(OpenTutorial(), tutorial);
            // The tap goes to the game's own button, so it must both end the tutorial and do the
            // button's work, which is checked further down.
            TapOn(board, target);
        } else {
            EXPECT_TRUE(tutorial->mask()->activeSelf());
            // The mask covers the board in this branch, so the flag that holds back shots stays
            // off.
            EXPECT_FALSE(board.logic().Teaching);
            // Gets past the first half second, in which a masked step ignores presses.
            board.game().StepSeconds(0.6f);
            if (kind == "3") {
                // Such a bubble need not be on the board, so the arrow is compared with what is
                // really there.
                const auto bubbles = screen->gameObject()->GetComponentsInChildren<Bubble>();
                const bool any = std::any_of(bubbles.begin(), bubbles.end(),
                                             [](const Bubble* b) { return b->BubbleType() == "SKILL_BUBBLE"; });
                EXPECT_EQ(tutorial->arrow()->activeSelf(), any) << "the arrow is at a skill bubble when there is one";
            }
            TapOn(board, tutorial->mask());
        }
        EXPECT_TRUE(board.game().StepUntil([] { return OpenTutorial() == nullptr; }, 60)) << "the press ends it";
        EXPECT_FALSE(board.logic().Teaching);
        EXPECT_TRUE(board.game().StepUntil(QueueIdle, 900)) << "the queue moves on";
        if (kind == "1") {
            // The use flies from the button into the launcher before the bubble changes.
            EXPECT_TRUE(board.game().StepUntil(
                [&] { return board.logic().ReadyBubble()->BubbleType() == "SKILL_BUBBLE"; }, 240))
                << "the press used the skill";
        }
        if (kind == "2") {
            EXPECT_TRUE(board.logic().ThreeBallUsed) << "the press used the booster";
        }
        // The aim below must reach the board, so other forms have to be gone from the top first.
        EXPECT_TRUE(board.game().StepUntil([] { return OnTop("GameForm"); }, 600));
        const int before = board.logic().BallNum();
        ASSERT_TRUE(board.AimAndRelease({board.LauncherScreenPoint(), board.AimPoint(5.0f)})) << "the level goes on";
        // After the three-ball booster the count may stay as it was. With 20 before the shot, a
        // plain shot must leave 19 or fewer, while after the booster 20 is accepted too.
        EXPECT_LT(board.logic().BallNum(), before + (kind == "2" ? 1 : 0));
    }
}

// A bubble's tutorial must open where the player first meets that bubble, or it explains nothing on screen.
TEST_F(Tutorials, EachSpecialBubblesTutorialOpensOnABoardThatHoldsThatBubble) {
    // Ties a guide row id to bubble types, and one bubble of a listed type is enough: row 10
    // passes with either a chain or a lock.
    const struct {
        int guide;
        std::vector<std::string_view> types;
    } cases[] = {
        {9, {"ICE_BUBBLE"}},          {10, {"CHAIN_BUBBLE", "LOCK_BUBBLE"}},
        {11, {"IRON_BUBBLE"}},        {12, {"CRYSTAL_BUBBLE"}},
        {13, {"CLOUD_BUBBLE"}},       {14, {"VARY_BUBBLE"}},
        {15, {"ADD_BUBBLE"}},         {16, {"DEC_BUBBLE"}},
        {17, {"THORN_BUBBLE"}},       {18, {"GIFT_BUBBLE"}},
        {19, {"SMOKE_BUBBLE"}},       {20, {"SWITCH_BUBBLE"}},
        {21, {"MASK_BUBBLE"}},        {22, {"HIDE_BUBBLE"}},
        {23, {"COLOR_CLOUD_BUBBLE"}}, {24, {"CHARGE_SKILL_BUBBLE"}},
        {25, {"EMPTY_SKILL_BUBBLE"}}, {26, {"DEATH_BUBBLE"}},
        {27, {"CANNON_BUBBLE"}},
    };
    const auto* table = GameEntry::DataTable->GetDataTable<DRGuide>();
    ASSERT_NE(table, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE("guide row " + std::to_string(c.guide));
        const DRGuide* row = table->GetDataRow(c.guide);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Trigger(), 1) << "at the level's start";
        TextTeachForm* tutorial = Reach(*row);
        ASSERT_NE(tutorial, nullptr);
        // Looked at while the tutorial is open and before a shot is fired, so the bubble has to be
        // part of the board the player starts with.
        const auto bubbles = board.form()->gameObject()->GetComponentsInChildren<Bubble>();
        EXPECT_TRUE(std::any_of(bubbles.begin(), bubbles.end(),
                                [&](const Bubble* b) {
                                    return std::find(c.types.begin(), c.types.end(), b->BubbleType()) != c.types.end();
                                }))
            << "level " << row->Level() << " holds no " << c.types.front();
        board.game().StepSeconds(0.6f);
        TapOn(board, tutorial->mask());
        // The old tutorial must be gone before the next pass, or Reach could take it for the new
        // one.
        EXPECT_TRUE(board.game().StepUntil([] { return OpenTutorial() == nullptr; }, 60));
    }
}

// Builds a row from bytes, because DRGuide is filled by ParseDataRow. The writes must keep the
// order and types in which that method reads them; a changed table layout has to be followed here.
DRGuide MakeRow(int id, int level, const std::string& finish) {
    namespace F = Framework::TableFormat;
    std::vector<std::uint8_t> bytes;
    F::WriteInt(bytes, id);
    F::WriteInt(bytes, level);
    F::WriteInt(bytes, 101304);
    F::WriteInt(bytes, 2);
    F::WriteInt(bytes, 0);
    F::WriteString(bytes, finish);
    DRGuide row;
    EXPECT_TRUE(row.ParseDataRow(bytes));
    return row;
}

// With the mask shown, presses count only after the first half second.
TEST_F(Tutorials, AMaskedStepIgnoresPressesInItsFirstHalfSecond) {
    ASSERT_TRUE(board.EnterLevel(3));
    // The level's own notices must be over, so that the tutorial found below is the one opened by
    // hand.
    ASSERT_TRUE(board.game().StepUntil([] { return QueueIdle() && OpenTutorial() == nullptr; }, 900));
    // Two finishes that end on the mask: an empty one and one of kind 3.
    for (const std::string finish : {"", "3_1"}) {
        SCOPED_TRACE("finish \"" + finish + "\"");
        const DRGuide row = MakeRow(91, 3, finish);
        // The form receives a pointer to this local row, so the row has to outlive it; the wait at
        // the end of the pass sees to that.
        const DRGuide* data = &row;
        ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::TextTeachForm, data));
        ASSERT_TRUE(board.game().StepUntil([] { return OpenTutorial() != nullptr; }, 30));
        TextTeachForm* tutorial = OpenTutorial();
        // The first tap falls at about 0.15 s, inside the half second. The later 0.4 s brings the
        // total to at least 0.55 s, so the second tap counts.
        board.game().StepSeconds(0.15f);
        EXPECT_FALSE(board.logic().Teaching) << "the mask holds the board itself";
        TapOn(board, tutorial->mask());
        board.game().Step(5);
        EXPECT_EQ(OpenTutorial(), tutorial) << "too early";
        board.game().StepSeconds(0.4f);
        TapOn(board, tutorial->mask());
        EXPECT_TRUE(board.game().StepUntil([] { return OpenTutorial() == nullptr; }, 60));
    }
}

// No press could end these with the board held: the step ends by itself once the answer is overdue.
TEST_F(Tutorials, AStepWhoseButtonCannotBePressedEndsByItself) {
    // These finishes are of kind 1 or 2, so the board is held and only the named button could end
    // the step, yet none of these buttons can be pressed.
    const struct {
        const char* why;
        int level;
        std::string finish;
    } cases[] = {{"a booster still locked", 8, "2_1001"},
                 {"a skill the level does not use", 14, "1_2"},
                 {"a booster that does not exist", 14, "2_999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(board.EnterLevel(c.level));
        ASSERT_TRUE(board.game().StepUntil([] { return QueueIdle() && OpenTutorial() == nullptr; }, 900));
        const DRGuide row = MakeRow(90, c.level, c.finish);
        const DRGuide* data = &row;
        ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::TextTeachForm, data));
        ASSERT_TRUE(board.game().StepUntil([] { return OpenTutorial() != nullptr; }, 30));
        // A few frames let the step take hold, but not so many that it has already given up.
        board.game().Step(3);
        EXPECT_TRUE(board.logic().Teaching);
        EXPECT_FALSE(OpenTutorial()->arrow()->activeSelf()) << "nothing answers";
        // No tap is sent here, so the form can only close by the step's own doing.
        EXPECT_TRUE(board.game().StepUntil([] { return OpenTutorial() == nullptr; }, 90));
        EXPECT_FALSE(board.logic().Teaching);
        // A real shot proves that the board takes input again, which the flag alone would not
        // show.
        const int before = board.logic().BallNum();
        ASSERT_TRUE(board.AimAndRelease({board.LauncherScreenPoint(), board.AimPoint(5.0f)})) << "the level goes on";
        EXPECT_LT(board.logic().BallNum(), before);
    }
}

} // namespace
} // namespace Korvani::Plinthra
