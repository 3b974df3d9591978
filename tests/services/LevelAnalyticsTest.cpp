#include "board/LevelData.h"
#include "frame/GameEndType.h"
#include "frame/Global.h"
#include "platform/codec/Json.h"
#include "platform/sdk/DesktopEventAnalytics.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Korvani::Plinthra;

namespace {

std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (auto parsed = Engine::Json::Parse(line)) {
            events.push_back(*parsed);
        }
    }
    return events;
}

TEST(LevelAnalytics, AWonLevelWritesItsStartAndItsEndToTheAnalyticsFile) {
    ::Plinthra::Test::BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(
        board.EnterBoard(::Plinthra::Test::BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1)));
    board.Shoot(0, 2);
    ASSERT_TRUE(board.game().StepUntil([] { return Global::GameStatus == GameEndType::GameWin; }, 600));
    board.game().Step(5);

    const auto events = ReadEvents(board.game().dataDir() / Engine::DesktopEventAnalytics::kFileName);
    std::vector<nlohmann::json> level;
    bool started = false;
    for (const auto& e : events) {
        started = started || e["event"] == "play_level";
        if (started && (e["event"] == "play_level" || e["event"] == "finish_level")) {
            level.push_back(e);
        }
    }
    ASSERT_GE(level.size(), 2u) << "the level's events are missing from the analytics file";
    const nlohmann::json& play = level[level.size() - 2];
    const nlohmann::json& finish = level.back();
    EXPECT_EQ(play["event"], "play_level");
    EXPECT_TRUE(play["properties"]["level"].is_number_integer());
    EXPECT_TRUE(play["properties"]["coin"].is_number_integer());
    EXPECT_EQ(finish["event"], "finish_level");
    EXPECT_EQ(finish["properties"]["result"], "win");
    EXPECT_TRUE(finish["properties"]["play_time"].is_number_float());
    EXPECT_EQ(finish["properties"]["level"], play["properties"]["level"]);
    // Every line carries the user properties set at start-up.
    EXPECT_EQ(finish["user"].value("channel", ""), "GooglePlay");
    EXPECT_FALSE(finish["account"].get<std::string>().empty());
}

} // namespace
