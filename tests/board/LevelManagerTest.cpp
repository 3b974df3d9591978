/*
 * Loads levels through LevelManager in a harness world that runs an empty scene and does not boot
 * the game. LoadLevelFile takes a file number directly, while LoadLevel takes a row id and finds
 * the file number in the level table, which LevelTable publishes through GameEntry::DataTable.
 * Refusals are read from the log with ErrorLines. The harness has to be created first in each
 * test, since the table's object is made in its world.
 */
#include "board/LevelManager.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRLevel.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Korvani::Plinthra {
namespace {
namespace fs = std::filesystem;
using ::Plinthra::Test::GameHarness;
using ::Plinthra::Test::HarnessOptions;

HarnessOptions EmptyWorld() {
    // The start scene is looked up by name, so it is registered before the options that name it
    // are used.
    Engine::World::RegisterScene("Empty", [] {});
    HarnessOptions o;
    o.bootGame = false;
    o.startScene = "Empty";
    return o;
}

// Collects the error lines written while it lives.
class ErrorLines {
public:
    ErrorLines()
        : m_token(Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view, std::string_view text) {
              if (level == Engine::LogLevel::Error) {
                  lines += std::string(text) + "\n";
              }
          })) {}
    ~ErrorLines() { Engine::Log::Unsubscribe(m_token); }
    // The subscription holds this object's address and the destructor gives back its token, so a
    // copy would unsubscribe the same token twice.
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    std::string lines;

private:
    int m_token;
};

// A level table of (row id, file number) pairs, published where the game looks for tables.
class LevelTable {
public:
    explicit LevelTable(std::initializer_list<std::pair<int, int>> rows) {
        namespace F = Framework::TableFormat;
        auto* tables = Engine::GameObject::Create("Tables")->AddComponent<Framework::DataTableComponent>();
        std::vector<std::uint8_t> bytes;
        // Fields are written in the order DRLevel reads them, since the bytes carry no field
        // names. The pair {5, 2} becomes a row with id 5 that points to file 2; the remaining
        // fields are fillers.
        for (auto [id, file] : rows) {
            std::vector<std::uint8_t> row;
            F::WriteInt(row, id);
            F::WriteInt(row, file);
            F::WriteString(row, "0,0");
            F::WriteInt(row, 1);
            F::WriteInt(row, 0);
            F::WriteString(row, "");
            F::WriteString(row, "");
            F::WriteInt(row, 0);
            F::WriteRecord(bytes, row);
        }
        std::string error;
        EXPECT_TRUE(tables->CreateDataTable<DRLevel>()->ParseData(bytes, &error)) << error;
        GameEntry::DataTable = tables;
    }
    // Only the published pointer is cleared. Being declared after the harness, the table goes
    // first, so the pointer does not outlive the world that holds the component.
    ~LevelTable() { GameEntry::DataTable = nullptr; }
    LevelTable(const LevelTable&) = delete;
    LevelTable& operator=(const LevelTable&) = delete;
};

TEST(LevelManager, LoadsEveryShippedLevelFile) {
    GameHarness h(EmptyWorld());
    for (int n = 1; n <= 10; ++n) {
        auto level = LevelManager::LoadLevelFile(n);
        ASSERT_TRUE(level) << n;
        EXPECT_EQ(level->Level, n);
        // The shipped files alternate: odd numbers such as 3 are pet levels, even ones such as 4
        // are star levels.
        EXPECT_EQ(level->TargetType(), n % 2 == 1 ? GameTargetType::Pet : GameTargetType::Star) << n;
    }
    EXPECT_EQ(LevelManager::LevelFileKey(7), "Assets/Plinthra/LevelConfig/Level_7.json");
}

TEST(LevelManager, TheTablesLevelColumnNumbersTheFile) {
    GameHarness h(EmptyWorld());
    LevelTable table({{5, 2}, {6, 1}});
    LevelManager* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The highest row id is 6, so the expected 2 shows that ids do not set this value.
    EXPECT_EQ(manager->GetMaxLevel(), 2);
    auto five = manager->LoadLevel(5);
    ASSERT_TRUE(five);
    // Row 5 names file 2, and Level comes from inside that file, so 2 proves the table was
    // followed.
    EXPECT_EQ(five->Level, 2);
    ErrorLines errors;
    EXPECT_FALSE(manager->LoadLevel(7));
    EXPECT_NE(errors.lines.find("关卡不存在：7"), std::string::npos) << errors.lines;
}

TEST(LevelManager, AMissingOrBrokenFileIsRefusedNamingTheFile) {
    GameHarness h(EmptyWorld());
    // The asset path is shared by the whole process, so the shipped one is kept here and put back
    // at the end.
    const fs::path shipped = Engine::DataFolder::AssetPath();
    const fs::path assets = GameHarness::MakeTempDir("plinthra-levels");
    fs::create_directories(assets / "levels");
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // it is loaded.
    std::ofstream(assets / "levels" / "Level_3.json") << R"({"Level": 3, "GameMode": "Pet"})";
    std::ofstream(assets / "levels" / "Level_4.json") << "not json";
    Engine::DataFolder::SetAssetPath(assets);
    struct Case {
        int file;
        std::string line;
    };
    const Case cases[] = {
        {9, "关卡文件不存在：Assets/Plinthra/LevelConfig/Level_9.json"},
        {3, "level file Assets/Plinthra/LevelConfig/Level_3.json refused: the key BallNum is missing"},
        {4, "level file Assets/Plinthra/LevelConfig/Level_4.json refused: not JSON"},
    };
    // A new collector for each case keeps an earlier case's line from satisfying a later one. The
    // checks are EXPECT and not ASSERT, so a failure still reaches the lines that restore the path
    // and delete the folder.
    for (const Case& c : cases) {
        ErrorLines errors;
        EXPECT_FALSE(LevelManager::LoadLevelFile(c.file)) << c.file;
        EXPECT_NE(errors.lines.find(c.line), std::string::npos) << errors.lines;
    }
    Engine::DataFolder::SetAssetPath(shipped);
    fs::remove_all(assets);
}

} // namespace
} // namespace Korvani::Plinthra
