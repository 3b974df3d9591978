// The level screen's bottom panel: its booster buttons bound to the in-level boosters and used by a tap at
// their place on the screen, the guide line's dots and the match-bonus popup on the effect layer.
#include "board/BoardEvents.h"
#include "board/BoosterManager.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/effects/ExtraScore.h"
#include "board/effects/GuideLinePoint.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DataTableExtension.h"
#include "levelscreens/GameBooster.h"
#include "levelscreens/GameForm.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::BoardHarnessOptions;

// Succeeds at once when the table already holds rows, so repeated entries on one board load it
// only once. Otherwise it starts a load and steps the game until the success or failure event
// arrives or StepUntil reaches its limit of 120.
bool LoadBoosterTable(BoardHarness& board) {
    auto* tables = GameEntry::DataTable;
    if (tables == nullptr) {
        return false;
    }
    if (const auto* table = tables->GetDataTable<DRBooster>(); table != nullptr && table->Count() > 0) {
        return true;
    }
    bool loaded = false;
    bool failed = false;
    // Declared after the two flags its handlers capture by reference, so it is destroyed before
    // them.
    Framework::EventSubscriptions events;
    // The board's address is the tag handed to LoadDataTable below, so events for other loads are
    // ignored. Or-ing with the old value keeps a later foreign event from clearing the flag.
    events.On<Framework::LoadDataTableSuccessEventArgs>(
        [&](void*, Framework::LoadDataTableSuccessEventArgs& e) { loaded = loaded || e.UserData == &board; });
    events.On<Framework::LoadDataTableFailureEventArgs>(
        [&](void*, Framework::LoadDataTableFailureEventArgs& e) { failed = failed || e.UserData == &board; });
    // The handlers are subscribed before the load starts, so an event raised straight away is not
    // missed.
    DataTableExtension::LoadDataTable(tables, "Booster", AssetUtility::GetDataTableAsset("Booster", true), &board);
    // A failure ends the wait early, and the final check on loaded turns both a failure and a
    // timeout into false.
    return board.game().StepUntil([&] { return loaded || failed; }, 120) && loaded;
}

// Enters a small board with the booster table loaded; `beforeEntry` sets up the stock the screen binds.
bool EnterWithBoosters(BoardHarness& board, const std::function<void()>& beforeEntry) {
    if (!board.ready() || !LoadBoosterTable(board)) {
        return false;
    }
    // Runs after the table is loaded and before the board is entered; it is skipped when either
    // the harness or the table is not ready.
    beforeEntry();
    const bool entered =
        board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}}, {1, 2, 1, 2, 1}, "Pet", 5));
    return entered && board.Settle();
}

// Where an object is on the screen, in the pointer's pixels, through the view of the canvas it is drawn on.
Engine::Vec2 ScreenPosition(const Engine::GameObject* object) {
    // The search begins at the object itself and stops at the nearest canvas, whose root canvas
    // supplies the view. The position converted is still the object's own.
    for (const Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Engine::Canvas>()) {
            return const_cast<Engine::Canvas*>(canvas)->rootCanvas()->view().WorldToScreen(
                object->transform().position());
        }
    }
    // A non-fatal failure, because the fatal assertions cannot be used in a function that returns
    // a value. The caller goes on with a default position, but the test is marked as failed.
    ADD_FAILURE() << "not on a canvas";
    return {};
}

// The root counts as inside itself, and a null object gives false, so a raycast that hits nothing
// fails the check.
bool IsInside(const Engine::GameObject* object, const Engine::GameObject* root) {
    for (; object != nullptr; object = object->parent()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

TEST(GameFormBoosters, ATapOnEachSlotUsesItsBoosterFromStock) {
    struct Case {
        int slot;
        int id;
        // Checks the effect on the board after the tap. The last two cases also need the bubble
        // ready to shoot to have changed its type, not just the flag to be set.
        std::function<bool(const GameLogic&)> used;
    };
    const std::vector<Case> cases = {
        {0, GameBooster::kThreeBall, [](const GameLogic& l) { return l.ThreeBallUsed; }},
        {1, GameBooster::kGuideLine, [](const GameLogic& l) { return l.GuideLineUsed(); }},
        {2, GameBooster::kColorBall,
         [](const GameLogic& l) { return l.ColorBallUsed && l.ReadyBubble()->BubbleType() == "COLOR_BUBBLE"; }},
        {3, GameBooster::kDragonEgg,
         [](const GameLogic& l) { return l.DragonEggUsed && l.ReadyBubble()->BubbleType() == "DRAGON_BUBBLE"; }},
    };
    BoardHarness board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(EnterWithBoosters(board, [&] {
            auto save = UserDataManager::Instance()->GetUserData();
            // Replaces the whole unlock list with one id, which is why the loop at the end can
            // expect the other slots to be locked.
            save->UnlockBooster() = {c.id};
            // Empties the stock left by earlier rounds before adding 2. The count of 1 expected
            // after one tap relies on this removal stopping at zero.
            BoosterManager::Instance()->AddBooster(c.id, -100);
            BoosterManager::Instance()->AddBooster(c.id, 2);
        }));
        // Fetched again in each round, since the board has just been entered anew.
        GameForm* form = board.form();
        GameBooster* button = form->Booster(c.slot);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->config, nullptr);
        EXPECT_EQ(button->config->Id(), c.id) << "slots follow the in-level booster rows in order";
        ASSERT_TRUE(button->boosterNode->gameObject()->activeInHierarchy());

        const Engine::Vec2 at = ScreenPosition(button->boosterNode->gameObject());
        // Asked before the tap, while the layout is still the one being aimed at. The hit may be a
        // child of the button, so ancestry is compared rather than the object itself.
        EXPECT_TRUE(IsInside(Engine::UiSystem::Raycast(at), button->gameObject())) << "the button is on top";
        board.game().Tap(at.x, at.y);
        board.game().Step(2);
        EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(c.id), 1);
        EXPECT_EQ(button->boosterNum->text, "1");
        EXPECT_TRUE(c.used(board.logic()));
        for (int other = 0; other < GameForm::kBoosterCount; ++other) {
            if (other != c.slot && form->Booster(other) != nullptr) {
                EXPECT_TRUE(form->Booster(other)->boosterLock->activeSelf()) << "slot " << other << " is locked";
            }
        }
    }
}

TEST(GameFormBoosters, ALockedSlotIgnoresTaps) {
    BoardHarness board;
    ASSERT_TRUE(EnterWithBoosters(board, [] {
        // With nothing unlocked but 3 in stock, the lock alone has to stop the tap; an empty stock
        // would prove nothing.
        UserDataManager::Instance()->GetUserData()->UnlockBooster().clear();
        BoosterManager::Instance()->AddBooster(GameBooster::kThreeBall, 3);
    }));
    GameBooster* button = board.form()->Booster(0);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->boosterLock->activeSelf());
    const Engine::Vec2 at = ScreenPosition(button->gameObject());
    board.game().Tap(at.x, at.y);
    board.game().Step(2);
    EXPECT_FALSE(board.logic().ThreeBallUsed);
    EXPECT_EQ(BoosterManager::Instance()->GetBoosterCount(GameBooster::kThreeBall), 3);
}

// Drawn with the game's sprites: the buttons show their boosters' icons; the dots take the sprite of the
// bubble to shoot, and the guide-line booster turns them to its own kind.
TEST(GameFormEffects, TheButtonsShowTheirIconsAndTheGuideLineFollowsTheBubbleToShoot) {
    BoardHarnessOptions options;
    options.render = true;
    BoardHarness board(options);
    ASSERT_TRUE(EnterWithBoosters(board, [] {
        // All four slots are unlocked so that each icon can be checked, but only the guide line is
        // stocked because it is the only booster clicked here.
        UserDataManager::Instance()->GetUserData()->UnlockBooster() = {
            GameBooster::kThreeBall, GameBooster::kGuideLine, GameBooster::kColorBall, GameBooster::kDragonEgg};
        BoosterManager::Instance()->AddBooster(GameBooster::kGuideLine, 1);
    }));
    GameForm* form = board.form();
    for (int i = 0; i < GameForm::kBoosterCount; ++i) {
        const GameBooster* button = form->Booster(i);
        ASSERT_TRUE(button != nullptr && button->config != nullptr);
        const Engine::Image* icon = button->booster.Get();
        EXPECT_TRUE(icon->sprite != nullptr && icon->sprite->key == button->config->Icon())
            << "slot " << i << " shows " << button->config->Icon();
    }
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(board.Screenshot("screenshots/level_screen_boosters.png"));
    // Fatal because the code below takes the front dot, which needs a list that is not empty.
    ASSERT_EQ(form->GuideLinePoints().size(), static_cast<std::size_t>(Config::GuidelinePointNum));
    // Reads the sprites afresh on each call. A missing dot or sprite becomes "none" and keeps its
    // place, so the comparison fails there instead of crashing.
    auto keys = [&] {
        std::vector<std::string> seen;
        for (const auto& weak : form->GuideLinePoints()) {
            const GuideLinePoint* dot = weak.Get();
            const Engine::Image* image = dot != nullptr ? dot->sprite.Get() : nullptr;
            seen.push_back(image != nullptr && image->sprite ? image->sprite->key : std::string("none"));
        }
        return seen;
    };
    const GuideLinePoint* first = form->GuideLinePoints().front().Get();
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "hidden until the player aims";
    const std::string colour = std::to_string(board.logic().ReadyBubble()->Color());
    // Each dot must carry the sprite, even while hidden: a Color() of 2 gives "line_2" throughout,
    // and "line_other_2" once the booster is used.
    EXPECT_EQ(keys(), std::vector<std::string>(Config::GuidelinePointNum, "line_" + colour));

    // Calls the click handler directly, without a pointer tap; slot 1 is the guide line, as in the
    // case table of the first test.
    form->Booster(1)->BtnClicked();
    board.game().Step(2);
    EXPECT_EQ(keys(), std::vector<std::string>(Config::GuidelinePointNum, "line_other_" + colour));

    // Set on the logic itself, so no stock is needed. The guide-line booster is already in use, so
    // this also shows that the rainbow dot wins over "line_other_".
    board.logic().SetColorBubble();
    board.game().Step(2);
    EXPECT_EQ(keys().front(), "line_wucai") << "the colour ball gets the rainbow dot";
}

TEST(GameFormEffects, AMatchBonusPopsUpOnTheEffectLayerAndGoes) {
    struct Case {
        int score;
        bool shown;
    };
    // Zero and negative scores must show nothing. The cases share one board, so each has to leave
    // the layer as it found it.
    const std::vector<Case> cases = {{0, false}, {-5, false}, {301, true}};
    BoardHarness board;
    ASSERT_TRUE(EnterWithBoosters(board, [] {}));
    Engine::GameObject* layer = board.form()->EffectLayer();
    ASSERT_NE(layer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        const Engine::Vec3 pos = board.logic().ReadyBubble()->transform().position();
        auto* e = GameFormShowExtraScoreEventArgs::Acquire();
        e->score = c.score;
        e->pos = pos;
        e->delayTM = 0.1f;
        // The event is not read after it is fired; the checks below use the local position and
        // score.
        Framework::Events()->Fire(nullptr, e);
        board.game().Step(3);
        std::size_t popups = 0;
        for (Engine::GameObject* child : layer->children()) {
            // A popup already being destroyed may still be listed among the children, so it is not
            // counted.
            if (child->GetComponent<ExtraScore>() != nullptr && !child->isDestroying()) {
                ++popups;
                const Engine::Vec3 p = child->transform().position();
                EXPECT_NEAR(p.x, pos.x, 1e-3f);
                EXPECT_NEAR(p.y, pos.y, 1e-3f);
            }
        }
        // Exactly one popup is required for 301, so handling the event twice would fail too.
        EXPECT_EQ(popups, c.shown ? 1u : 0u);
        // Gives the popup time to finish; the full child list is then compared, so a leftover of
        // any kind fails.
        board.game().StepSeconds(2.0f);
        // Only the animals' pile, which lives there for good, is left.
        EXPECT_EQ(layer->children(), std::vector<Engine::GameObject*>{board.form()->AnimalArea()})
            << "the popup removes itself";
    }
}

} // namespace
} // namespace Korvani::Plinthra
