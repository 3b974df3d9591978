// Loading the shipped tables on the running engine: every table loads through the resource adapter, every form,
// sound and scene id the code names has its row, and names the loader refuses load nothing.
#include "frame/BoosterId.h"
#include "frame/GameEntry.h"
#include "frame/SceneId.h"
#include "frame/SoundId.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRMusic.h"
#include "frame/datatable/DRScene.h"
#include "frame/datatable/DRUIForm.h"
#include "frame/datatable/DRUISound.h"
#include "frame/datatable/DataTableExtension.h"
#include "frame/datatable/DataTableSchemas.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/ResourceManager.h"
#include "support/GameHarness.h"
#include "support/ResourceFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace Korvani::Plinthra {
namespace {

// Records the outcome of table loads by asset name. The fixture's own address serves as user data,
// which ties an event to a load that this test started.
class DataTableLoad : public ::testing::Test {
protected:
    void SetUp() override {
        game.Step(1);
        events.On<Framework::LoadDataTableSuccessEventArgs>([this](void*, Framework::LoadDataTableSuccessEventArgs& e) {
            // Events reach all subscribers, so a load started elsewhere with other user data must
            // not be counted here.
            if (e.UserData == this) {
                loaded.insert(e.DataTableAssetName);
            }
        });
        events.On<Framework::LoadDataTableFailureEventArgs>([this](void*, Framework::LoadDataTableFailureEventArgs& e) {
            if (e.UserData == this) {
                failed.insert(e.DataTableAssetName);
            }
        });
    }
    // Starts the loads together and waits for the last answer. Tests that read rows have to call
    // it first, since the tables are not filled before.
    void LoadAll() {
        for (const auto& schema : TableSchemas::kAll) {
            const std::string name(schema.name);
            DataTableExtension::LoadDataTable(tables, name, AssetUtility::GetDataTableAsset(name, true), this);
        }
        // Failures count towards the total as well, so one bad table ends the wait at once instead
        // of running into the limit. The sets merge equal names, so the schemas' asset names have
        // to differ.
        ASSERT_TRUE(
            game.StepUntil([this] { return loaded.size() + failed.size() == std::size(TableSchemas::kAll); }, 60));
        ASSERT_TRUE(failed.empty()) << *failed.begin();
    }

    ::Plinthra::Test::GameHarness game{::Plinthra::Test::WithoutGame()};
    ::Plinthra::Test::ResourceFixture framework;
    // Initialised from framework, so it has to stay declared below it: members are constructed in
    // the order of declaration.
    Framework::DataTableComponent* tables = framework.tables;
    Framework::EventSubscriptions events;
    std::set<std::string> loaded;
    std::set<std::string> failed;
};

TEST_F(DataTableLoad, EveryShippedTableLoads) {
    LoadAll();
    for (Framework::DataTableBase* table : tables->GetAllDataTables()) {
        EXPECT_TRUE(table->IsLoaded()) << table->fullName();
        EXPECT_GT(table->Count(), 0u) << table->fullName();
    }
    // Equal counts show that loading created one table per schema and nothing besides.
    EXPECT_EQ(tables->Count(), std::size(TableSchemas::kAll));
}

TEST_F(DataTableLoad, BoosterIdsNameRowsOfTheirKind) {
    LoadAll();
    const auto* boosters = tables->GetDataTable<DRBooster>();
    ASSERT_NE(boosters, nullptr);
    struct Case {
        int id;
        int type; // 1 in-level, 2 start booster, 3 skill
        const char* itemName;
    };
    const Case cases[] = {
        {BoosterId::ThreeBall, 1, "ThreeBall"},   {BoosterId::GuideLine, 1, "GuideLine"},
        {BoosterId::ColorBall, 1, "ColorBall"},   {BoosterId::DragonEgg, 1, "DragonEgg"},
        {BoosterId::ExtraBalls, 2, "ExtraBalls"}, {BoosterId::ChargedSkill, 2, "ChargedSkill"},
    };
    for (const Case& c : cases) {
        const DRBooster* row = boosters->GetDataRow(c.id);
        ASSERT_NE(row, nullptr) << c.itemName;
        EXPECT_EQ(row->Type(), c.type) << c.itemName;
        EXPECT_EQ(row->ItemName(), c.itemName);
    }
    for (int color : {SkillColor::Fire, SkillColor::Flash, SkillColor::Ice, SkillColor::Wind}) {
        const DRBooster* row = boosters->GetDataRow(SkillColor::BoosterRow(color));
        // The colour is turned into a row id by BoosterRow, and the row found there must exist
        // before its type is read.
        ASSERT_NE(row, nullptr) << "skill " << color;
        EXPECT_EQ(row->Type(), 3) << "skill " << color;
    }
    // GetDataRow gives null for an id without a row, so a skill added to the table but not to
    // SkillColor would show up here.
    EXPECT_EQ(boosters->GetDataRow(SkillColor::BoosterRow(SkillColor::Count + 1)), nullptr) << "only four skills";
}

TEST_F(DataTableLoad, EveryIdTheCodeNamesHasItsRow) {
    LoadAll();
    const auto* forms = tables->GetDataTable<DRUIForm>();
    const auto* sounds = tables->GetDataTable<DRUISound>();
    const auto* music = tables->GetDataTable<DRMusic>();
    const auto* scenes = tables->GetDataTable<DRScene>();
    ASSERT_TRUE(forms && sounds && music && scenes);
    // The loops check what the kAll lists hold, so a new id is covered here once it has been added
    // to its list.
    for (UIFormId id : kAllUIFormIds) {
        EXPECT_TRUE(forms->HasDataRow(static_cast<int>(id))) << "form " << static_cast<int>(id);
    }
    for (UISoundId id : kAllUISoundIds) {
        EXPECT_TRUE(sounds->HasDataRow(static_cast<int>(id))) << "UI sound " << static_cast<int>(id);
    }
    for (MusicId id : kAllMusicIds) {
        EXPECT_TRUE(music->HasDataRow(static_cast<int>(id))) << "music " << static_cast<int>(id);
    }
    for (SceneId id : kAllSceneIds) {
        EXPECT_TRUE(scenes->HasDataRow(static_cast<int>(id))) << "scene " << static_cast<int>(id);
    }
    EXPECT_EQ(scenes->GetDataRow(static_cast<int>(SceneId::Launcher))->AssetName(), "Launcher");
    EXPECT_EQ(scenes->GetDataRow(static_cast<int>(SceneId::Main))->AssetName(), "PlinthraGame");
    EXPECT_NE(scenes->GetDataRow(static_cast<int>(SceneId::Game))->AssetName().find("Game"), std::string::npos);

    // Forms that must not be dismissed by the back key or a tap outside, and the screens that take the back key.
    for (UIFormId id : {UIFormId::ForceUpdateFrom, UIFormId::DelAccountTipsForm, UIFormId::DelAccountInProcessForm,
                        UIFormId::LoadingForm, UIFormId::LoginForm}) {
        const DRUIForm* row = forms->GetDataRow(static_cast<int>(id));
        // The two columns are separate: one is for the back key, the other for a tap on the
        // background, and a form that must stay needs 0 in both.
        EXPECT_EQ(row->UIResponseReturn(), 0) << row->AssetName();
        EXPECT_EQ(row->UIResponseBgClose(), 0) << row->AssetName();
    }
    for (UIFormId id : {UIFormId::MainForm, UIFormId::GameForm, UIFormId::StoryForm}) {
        EXPECT_EQ(forms->GetDataRow(static_cast<int>(id))->UIResponseReturn(), 1);
    }
    EXPECT_EQ(forms->GetDataRow(static_cast<int>(UIFormId::DialogForm))->UIGroupName(), "Dialog");

    const auto* boosters = tables->GetDataTable<DRBooster>();
    ASSERT_NE(boosters, nullptr);
    // Both ends are included, so this asks for ten rows in an unbroken run.
    for (int id = 1001; id <= 1010; ++id) {
        EXPECT_TRUE(boosters->HasDataRow(id)) << "booster " << id;
    }
}

TEST_F(DataTableLoad, AMissingTableFailsWithItsNameLogged) {
    std::vector<std::string> errors;
    int token = Engine::Log::Subscribe([&](Engine::LogLevel level, std::string_view, std::string_view text) {
        if (level == Engine::LogLevel::Error) {
            errors.emplace_back(text);
        }
    });
    // The table name used below is acceptable and the asset does not exist, so the failure comes
    // from loading and not from a refused name.
    const std::string asset = AssetUtility::GetDataTableAsset("NoSuchTable", true);
    DataTableExtension::LoadDataTable(tables, "Level_Missing", asset, this);
    ASSERT_TRUE(game.StepUntil([this] { return !failed.empty(); }, 10));
    Engine::Log::Unsubscribe(token);
    EXPECT_TRUE(failed.contains(asset));
    // The table is created before its data arrives and stays after the failure, so callers can
    // find a table that is not loaded.
    ASSERT_NE(tables->GetDataTable<DRLevel>("LevelMissing"), nullptr);
    EXPECT_FALSE(tables->GetDataTable<DRLevel>("LevelMissing")->IsLoaded());
    bool named = false;
    for (const auto& e : errors) {
        // One and the same message has to contain both the full table name and the asset; two
        // messages with one part each would not do.
        named = named || (e.find("DRLevel.LevelMissing") != std::string::npos && e.find(asset) != std::string::npos);
    }
    EXPECT_TRUE(named);
}

TEST_F(DataTableLoad, RefusedNamesLoadNothing) {
    const std::size_t before = tables->Count();
    // Three kinds of refusal: an empty name, more than one "_", and a name without a row class.
    // The asset is a valid one, so the name alone can be the reason.
    for (const char* name : {"", "Level_A_B", "NoSuchTable"}) {
        DataTableExtension::LoadDataTable(tables, name, AssetUtility::GetDataTableAsset("Level", true), this);
    }
    // An event may arrive some frames after the call, so the empty sets mean something only after
    // a few steps.
    game.Step(5);
    EXPECT_EQ(tables->Count(), before);
    EXPECT_TRUE(loaded.empty() && failed.empty());

    // One "_" names the table inside the component: the parts joined.
    DataTableExtension::LoadDataTable(tables, "Level_Extra", AssetUtility::GetDataTableAsset("Level", true), this);
    // Both sets were empty until now, so the first entry in loaded can come only from this load.
    ASSERT_TRUE(game.StepUntil([this] { return !loaded.empty(); }, 10));
    const auto* extra = tables->GetDataTable<DRLevel>("LevelExtra");
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->IsLoaded());
}

// Uses the harness without the WithoutGame option of the other tests, so the tables and the
// adapter have to come from the game's own start and not from the resource fixture.
TEST(StartScene, CarriesTheDataTablesAndTheResourceAdapter) {
    ::Plinthra::Test::GameHarness game;
    ASSERT_TRUE(game.StepUntil([] { return GameEntry::DataTable != nullptr; }, 10));
    // The cast gives null for a helper of another class and also when there is no helper, so this
    // one check covers both.
    EXPECT_NE(dynamic_cast<AddressableResourceComponent*>(Framework::EditorResource::Helper()), nullptr);
}

} // namespace
} // namespace Korvani::Plinthra
