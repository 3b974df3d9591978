// The entry dialog with its trays and the start-booster tutorial, a text tutorial pointing at its button, a
// special bubble's tip and a picture tutorial, drawn with the game's sprites in English and Arabic and kept as
// tutorial-*.png in the build folder for review.
#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/GameEntry.h"
#include "frame/LanguageManager.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DataTableExtension.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/core/Device.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/Procedure.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::BoardHarnessOptions;
using ::Plinthra::Test::GameHarness;

// Stages four tutorial scenes in each of two languages on a rendered board and saves a screenshot
// of each. A scene is started by pushing the entry state or entering a level, the test waits until
// the expected form is topmost, lets it settle and takes the picture. The first three scenes are
// then closed so that the next begins without them. OnTop compares the end of the topmost form's
// template path, and its leading slash makes the whole file name count. The pictures are not
// compared with anything here; only the screenshot call's result is checked.
bool OnTop(const std::string& name) {
    return GameHarness::TopmostVisibleForm().ends_with("/" + name + ".json");
}

TEST(TutorialPictures, EntryDialogTextAndPictureTutorialsInEnglishAndArabic) {
    for (const auto& [tag, language] :
         {std::pair{"en", Engine::SystemLanguage::English}, std::pair{"ar", Engine::SystemLanguage::Arabic}}) {
        SCOPED_TRACE(tag);
        // Each language gets its own board inside the loop body. At 0.05 s a frame, a
        // StepSeconds(0.5f) is about 10 frames.
        BoardHarness board(BoardHarnessOptions{.render = true, .fixedDelta = 0.05f});
        ASSERT_TRUE(board.ready());
        std::set<std::string> loaded;
        Framework::EventSubscriptions events;
        events.On<Framework::LoadDataTableSuccessEventArgs>(
            [&](void*, Framework::LoadDataTableSuccessEventArgs& e) { loaded.insert(e.DataTableAssetName); });
        for (const char* name : {"Booster", "StartBoosterGuide", "Guide"}) {
            DataTableExtension::LoadDataTable(GameEntry::DataTable, name, AssetUtility::GetDataTableAsset(name, true),
                                              &board);
        }
        // Only successes are listened for, so a table that fails to load shows up as this wait
        // running out.
        ASSERT_TRUE(board.game().StepUntil([&] { return loaded.size() >= 3; }, 120));
        // Changed before the first scene, so the forms opened below come up in this language.
        LanguageManager::Instance()->ChangeLanguage(language);
        auto& procedures = GameEntry::Procedure->Manager();
        if (procedures.Get<ProcedureMain>() == nullptr) {
            procedures.Add(std::make_unique<ProcedureMain>());
        }
        procedures.ChangeState<ProcedureMain>();
        board.game().StepSeconds(1.0f);
        const std::string prefix = std::string("tutorial-");

        // Level 7 teaches the extra-balls tray.
        UserDataManager::Instance()->GetUserData()->Level(7);
        const DRLevel* seven = GameEntry::DataTable->GetDataTable<DRLevel>()->GetDataRow(7);
        UIFormStateManger::Instance()->PushState(UIFormStateType::EnterFormState, seven);
        // Waits for the guide and not for EnterForm, because the picture is to show the guide
        // lying over the dialog.
        ASSERT_TRUE(board.game().StepUntil([] { return OnTop("GuideForm"); }, 60));
        board.game().StepSeconds(0.5f);
        EXPECT_TRUE(board.Screenshot(prefix + "entry-" + tag + ".png"));
        // Both forms go, the upper one first, and get half a second before a level is entered.
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GuideForm);
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::EnterForm);
        board.game().StepSeconds(0.5f);

        // Level 9 points at the three-balls button.
        ASSERT_TRUE(board.EnterLevel(9));
        ASSERT_TRUE(board.game().StepUntil([] { return OnTop("TextTeachForm"); }, 300));
        board.game().StepSeconds(0.6f);
        EXPECT_TRUE(board.Screenshot(prefix + "text-" + tag + ".png"));
        // The end event is fired directly, so closing the tutorial does not depend on pressing the
        // button it points at.
        Framework::Events()->Fire(nullptr, TextTeachEndEventArgs::Acquire());
        // Without this wait the next scene, which looks for the same form name, could be satisfied
        // by this tutorial and photograph the wrong one.
        ASSERT_TRUE(board.game().StepUntil([] { return !OnTop("TextTeachForm"); }, 60));

        // Level 68 brings in the switch bubble, with the longest of the bubbles' tips.
        ASSERT_TRUE(board.EnterLevel(68));
        ASSERT_TRUE(board.game().StepUntil([] { return OnTop("TextTeachForm"); }, 300));
        board.game().StepSeconds(0.6f);
        EXPECT_TRUE(board.Screenshot(prefix + "bubble-" + tag + ".png"));
        Framework::Events()->Fire(nullptr, TextTeachEndEventArgs::Acquire());
        ASSERT_TRUE(board.game().StepUntil([] { return !OnTop("TextTeachForm"); }, 60));

        // Level 1: the picture tutorial of the animals first.
        ASSERT_TRUE(board.EnterLevel(1));
        // The last scene stays open, since the board goes away at the end of this pass.
        ASSERT_TRUE(board.game().StepUntil([] { return OnTop("GraphTeachForm"); }, 200));
        board.game().StepSeconds(0.6f);
        EXPECT_TRUE(board.Screenshot(prefix + "picture-" + tag + ".png"));
    }
}

} // namespace
} // namespace Korvani::Plinthra
