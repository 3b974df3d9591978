/*
 * Tests how finished achievements reach the player on the map and in the achievement panel,
 * against the real achievement table. Each test boots a board harness and loads the table, since
 * the manager's Init and the text lookup both work from its rows. The toast and panel tests then
 * feed counts through the manager's UpdateProgress and step game time until the interface has
 * caught up. What they check afterwards is the shared state behind it: the save, the row order,
 * the positions and the texts.
 */
#include "map/AchievementBoard.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/datatable/DRAchievement.h"
#include "frame/datatable/DRLottery.h"
#include "map/AchievementManager.h"
#include "map/MainForm.h"
#include "map/MapEvents.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"
#include "support/LoadTable.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Korvani::Plinthra;
using Plinthra::Test::BoardHarness;
using Plinthra::Test::BoardHarnessOptions;
using Plinthra::Test::LoadTable;

namespace {

std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

std::string Text(int id) {
    return UtilityToolsComponent::ReadLanguageconfig(id);
}

// Turns rendering on for the toast and panel tests, which take screenshots or measure positions;
// the text test keeps the default options.
BoardHarnessOptions Drawn() {
    BoardHarnessOptions options;
    options.render = true;
    return options;
}

} // namespace

TEST(AchievementToast, TheMapAnnouncesEachDoneAchievementOnceOneToastAfterTheOther) {
    BoardHarness board(Drawn());
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(LoadTable<DRAchievement>(board, "Achievement"));
    AchievementManager* manager = AchievementManager::Instance();
    manager->Init();
    ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::MainForm).has_value());
    MainForm* map = nullptr;
    // The predicate assigns map and tests it at once: a null form counts as false, so the wait
    // goes on for at most 60 steps, and map is usable after it.
    ASSERT_TRUE(board.game().StepUntil(
        [&] { return (map = dynamic_cast<MainForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::MainForm))); },
        60));
    AchievementBoard* toast = map->achievementBoard();
    ASSERT_NE(toast, nullptr);
    int ends = 0;
    Framework::EventSubscriptions events;
    events.On<MainFormShowAchievementEndEventArgs>([&](void*, auto&) { ++ends; });

    board.game().Step(3);
    // An end event raised while the map was settling does not belong to the two toasts, so the
    // count starts again here.
    ends = 0;
    // Two rows done at once: 7 levels cleared (target 5) and 12 stars (target 10).
    manager->UpdateProgress(3, 7);
    manager->UpdateProgress(2, 12);
    ASSERT_TRUE(board.game().StepUntil([&] { return toast->IsShow(); }, 10));
    // Remembers the group instead of expecting a certain one, so the test holds whichever of
    // groups 2 and 3 is announced first.
    const int first = toast->item()->data()->config.Group();
    EXPECT_EQ(toast->item()->name()->text, Text(toast->item()->data()->config.Name()));
    // The saved value reads row_count_flag, so its last character tells whether the row was
    // announced: 12 stars on row 2 become "2_12_1".
    EXPECT_EQ(Save()->Achievement().at(std::to_string(first)).back(), '1') << "marked announced as it starts";
    board.game().StepSeconds(1.0f);
    EXPECT_NEAR(Engine::RectOf(toast->gameObject())->anchoredPosition().y, 0.0f, 0.5f) << "slid down in 0.4 s";
    EXPECT_TRUE(board.Screenshot(std::filesystem::current_path() / "achievement_toast.png"));

    board.game().StepSeconds(2.4f);
    // IsShow alone could still mean the first toast. The comparison of groups below proves that
    // another one has taken over after about 3.4 s.
    ASSERT_TRUE(board.game().StepUntil([&] { return toast->IsShow(); }, 30)) << "the next toast follows";
    const int second = toast->item()->data()->config.Group();
    EXPECT_NE(second, first);
    // The end event must wait for the whole queue; raised between two toasts, it would end the
    // map's step too early.
    EXPECT_EQ(ends, 0);
    board.game().StepSeconds(3.4f);
    EXPECT_FALSE(toast->IsShow());
    EXPECT_EQ(ends, 1) << "with none left the map's achievement step ends";
    EXPECT_EQ(manager->GetNotShowAchievement(), nullptr);
}

TEST(AchievementPanelList, ShowsTheBestCompletedFirstAndAClaimSlidesTheNextRowIn) {
    BoardHarness board(Drawn());
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(LoadTable<DRAchievement>(board, "Achievement"));
    AchievementManager* manager = AchievementManager::Instance();
    manager->Init();
    Save()->Gold(0);
    manager->UpdateProgress(2, 14);
    // Bubbles stand at 2500 of 200, which is 12.5 times the target, and stars at 14 of 10, which
    // is 1.4 times, so group 4 is expected on top.
    manager->UpdateProgress(4, 2500);
    manager->UpdateProgress(5, 2);
    AchievementPanel* panel = AchievementPanel::Create(nullptr);
    ASSERT_NE(panel, nullptr);
    panel->Refresh();
    board.game().Step(2);
    ASSERT_FALSE(panel->content()->children().empty());
    auto* top = panel->content()->children()[0]->GetComponent<AchievementItem>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->group(), 4) << "2500 of 200 bubbles ranks first";
    AchievementItemNode* node = top->itemNode();
    EXPECT_EQ(node->progressText()->text, "2500/200") << "the count may pass the target";
    // The text shows the raw count, but the bar stops at full: 2500/200 would be 12.5, and the
    // fill stays 1.
    EXPECT_FLOAT_EQ(node->progress()->fillAmount, 1.0f);
    EXPECT_TRUE(node->done()->activeSelf());
    EXPECT_TRUE(node->rewardBtn()->interactable);
    EXPECT_TRUE(board.Screenshot(std::filesystem::current_path() / "achievement_panel.png"));

    node->rewardBtn()->Invoke();
    board.game().StepSeconds(1.0f);
    EXPECT_EQ(Save()->Gold(), 5);
    // The node is asked for again because the claim has moved the row on; the pointer taken before
    // the slide is not used any more.
    ASSERT_NE(top->itemNode(), nullptr);
    EXPECT_EQ(top->itemNode()->data()->config.Id(), 13) << "the group's next row took the row's place";
    // The count carries over to the next row, so 2500 is now measured against 1000 and the new row
    // is done as well.
    EXPECT_EQ(top->itemNode()->progressText()->text, "2500/1000");
}

TEST(AchievementPanelList, AGroupsLastRowClaimedLeavesNoGapTheRowsBelowMoveUp) {
    BoardHarness board(Drawn());
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(LoadTable<DRAchievement>(board, "Achievement"));
    AchievementManager* manager = AchievementManager::Instance();
    manager->Init();
    // The linked-account group has one row: done, it ranks first; claimed, nothing follows it.
    manager->UpdateProgress(1, 1);
    AchievementPanel* panel = AchievementPanel::Create(nullptr);
    ASSERT_NE(panel, nullptr);
    panel->Refresh();
    board.game().Step(2);
    // Keeps the children that carry an AchievementItem, in child order, which is the order on
    // screen from the top. It is called again after the claim because the list has changed by
    // then.
    const auto rows = [&] {
        std::vector<AchievementItem*> out;
        for (Engine::GameObject* child : panel->content()->children()) {
            if (auto* row = child->GetComponent<AchievementItem>()) {
                out.push_back(row);
            }
        }
        return out;
    };
    const auto before = rows();
    // Three rows are needed: one goes away, and the checks below still read the two that follow
    // it.
    ASSERT_GE(before.size(), 3u);
    ASSERT_EQ(before[0]->group(), 1);
    // Positions are copied before the claim, since the claimed row leaves the list and before[0]
    // is not touched afterwards.
    const float topY = Engine::RectOf(before[0]->gameObject())->anchoredPosition().y;
    const float secondY = Engine::RectOf(before[1]->gameObject())->anchoredPosition().y;
    const float height = Engine::RectOf(panel->content())->sizeDelta().y;

    before[0]->itemNode()->rewardBtn()->Invoke();
    board.game().StepSeconds(1.0f);
    const auto after = rows();
    ASSERT_EQ(after.size(), before.size() - 1);
    // Comparing pointers shows that the same row object moved up, not that a new one was built in
    // its place.
    EXPECT_EQ(after[0], before[1]);
    EXPECT_FLOAT_EQ(Engine::RectOf(after[0]->gameObject())->anchoredPosition().y, topY) << "moved up into the place";
    EXPECT_FLOAT_EQ(Engine::RectOf(after[1]->gameObject())->anchoredPosition().y, secondY);
    // The y axis points up, so a lower row has the smaller y and topY - secondY is the positive
    // height of one step. With rows at -100 and -250 the content would lose 150.
    EXPECT_FLOAT_EQ(Engine::RectOf(panel->content())->sizeDelta().y, height - (topY - secondY))
        << "the content shrank by one row";
}

TEST(AchievementText, BubbleTargetsShowInThousandsOrMillionsBetweenTheirTwoTexts) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(LoadTable<DRAchievement>(board, "Achievement"));
    const auto* table = GameEntry::DataTable->GetDataTable<DRAchievement>();
    const DRAchievement* bubbles = table->GetDataRow(13);
    ASSERT_NE(bubbles, nullptr);
    // Row 13 has a target of 1000, written as "1k" with a space on each side between the two
    // texts. The star row below keeps its plain 10, and row 1 shows a single text without a
    // number.
    EXPECT_EQ(AchievementItemNode::Description(*bubbles), Text(101631) + " 1k " + Text(101632));
    const DRAchievement* stars = table->GetDataRow(2);
    EXPECT_EQ(AchievementItemNode::Description(*stars), Text(101611) + " 10 " + Text(101612));
    EXPECT_EQ(AchievementItemNode::Description(*table->GetDataRow(1)), Text(101601));
}
