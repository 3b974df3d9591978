/*
 * Feeds JSON text to LevelData::Parse and checks either the fields it fills or the problem it
 * reports. Most tests start from the one valid level built by GoodLevel, change a single key, and
 * pass the dumped text on, so a refusal can be traced to that change. The goal is checked apart
 * from the other fields, because TargetType works it out from GameMode when it is called.
 */
#include "board/LevelData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Korvani::Plinthra {
namespace {

// The valid base for the tests below. They overwrite BubbleMap at places 0 to 2 and BubbleOrder at
// place 1, so those places must exist and hold accepted codes, or the cases would fail for another
// reason.
nlohmann::json GoodLevel() {
    return nlohmann::json{{"Level", 4},
                          {"GameMode", "Star"},
                          {"BallNum", 30},
                          {"GoalNum", 5},
                          {"ColorNum", 3},
                          {"Star1Score", 1000},
                          {"Star2Score", 2000},
                          {"Star3Score", 3000},
                          {"TotalRow", 2},
                          {"Skill", {1, 0, 1, 1}},
                          {"SkillChargeNum", {8, 9, 10, 11}},
                          {"BubbleMap", {1, 2, 3, 0, 101, 9}},
                          {"BubbleOrder", {3, 0, 5}}};
}

TEST(LevelData, ReadsTheThirteenKeys) {
    auto j = GoodLevel();
    // A key the parser does not know must not cause a refusal.
    j["Unknown"] = "ignored";
    std::string error;
    auto level = LevelData::Parse(j.dump(), &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->Level, 4);
    EXPECT_EQ(level->TargetType(), GameTargetType::Star);
    EXPECT_EQ(level->BallNum, 30);
    EXPECT_EQ(level->GoalNum, 5);
    EXPECT_EQ(level->ColorNum, 3);
    EXPECT_EQ(level->Star3Score, 3000);
    EXPECT_EQ(level->TotalRow, 2);
    EXPECT_EQ(level->Skill, (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(level->SkillChargeNum, (std::vector<int>{8, 9, 10, 11}));
    EXPECT_EQ(level->BubbleMap, (std::vector<int>{1, 2, 3, 0, 101, 9}));
    EXPECT_EQ(level->BubbleOrder, (std::vector<int>{3, 0, 5}));
}

TEST(LevelData, GoalByNameOrNumber) {
    struct Case {
        nlohmann::json mode;
        std::optional<GameTargetType> target;
    };
    // A goal may be given as its name, as its number in text, or as a JSON number: "Pet", "1" and
    // 1 are the same goal. The match is exact, so "star" fails on its case and " 1" on its space,
    // and true is not taken as the number 1.
    const Case cases[] = {
        {"Star", GameTargetType::Star}, {"2", GameTargetType::Star}, {2, GameTargetType::Star},
        {"Pet", GameTargetType::Pet},   {"1", GameTargetType::Pet},  {1, GameTargetType::Pet},
        {"star", std::nullopt},         {"3", std::nullopt},         {"", std::nullopt},
        {" 1", std::nullopt},           {"Cat", std::nullopt},       {true, std::nullopt},
    };
    for (const Case& c : cases) {
        auto j = GoodLevel();
        j["GameMode"] = c.mode;
        std::string error;
        auto level = LevelData::Parse(j.dump(), &error);
        // Stops here on a mismatch, so *c.target below is read only when the case has a goal.
        ASSERT_EQ(level.has_value(), c.target.has_value()) << c.mode.dump() << ": " << error;
        if (level) {
            EXPECT_EQ(level->TargetType(), *c.target) << c.mode.dump();
        } else {
            EXPECT_NE(error.find("GameMode"), std::string::npos) << error;
        }
    }
}

TEST(LevelData, ABrokenFileIsRefusedWithItsProblem) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> breakIt;
        std::string problem;
    };
    // Each change breaks one rule: a key is absent, a value has the wrong type, or a code is not
    // allowed. 4294967296 is 2^32, which would become 0 if cut to 32 bits, so the range has to be
    // checked before narrowing. For array entries the message gives the index that was changed, as
    // in BubbleMap[2] = 1350.
    const Case cases[] = {
        {"no BubbleMap", [](nlohmann::json& j) { j.erase("BubbleMap"); }, "BubbleMap is missing"},
        {"no BubbleOrder", [](nlohmann::json& j) { j.erase("BubbleOrder"); }, "BubbleOrder is missing"},
        {"no Skill", [](nlohmann::json& j) { j.erase("Skill"); }, "Skill is missing"},
        {"no BallNum", [](nlohmann::json& j) { j.erase("BallNum"); }, "BallNum is missing"},
        {"map not an array", [](nlohmann::json& j) { j["BubbleMap"] = 3; }, "BubbleMap is not an array"},
        {"text count", [](nlohmann::json& j) { j["BallNum"] = "30"; }, "BallNum is not a 32-bit integer"},
        {"fraction", [](nlohmann::json& j) { j["ColorNum"] = 2.5; }, "ColorNum is not a 32-bit integer"},
        {"too big", [](nlohmann::json& j) { j["Star3Score"] = 4294967296LL; }, "Star3Score is not"},
        {"text code", [](nlohmann::json& j) { j["BubbleMap"][1] = "2"; }, "BubbleMap[1] is not"},
        {"code out of range", [](nlohmann::json& j) { j["BubbleMap"][2] = 1350; }, "BubbleMap[2] = 1350"},
        {"colourless offset", [](nlohmann::json& j) { j["BubbleMap"][0] = 7; }, "BubbleMap[0] = 7"},
        {"negative code", [](nlohmann::json& j) { j["BubbleMap"][0] = -1; }, "BubbleMap[0] = -1"},
        {"skill without skill", [](nlohmann::json& j) { j["BubbleOrder"][1] = 705; }, "BubbleOrder[1] = 705"},
        {"unknown overlay", [](nlohmann::json& j) { j["BubbleMap"][0] = 301010001; }, "BubbleMap[0]"},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, so that no earlier break is carried along.
        auto j = GoodLevel();
        c.breakIt(j);
        std::string error;
        EXPECT_FALSE(LevelData::Parse(j.dump(), &error)) << c.name;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.name << ": " << error;
    }
    // One string serves three refusals in a row. The exact comparison after the last one shows
    // that Parse replaces the old text and does not append to it.
    std::string error;
    EXPECT_FALSE(LevelData::Parse("", &error));
    EXPECT_EQ(error, "the file is empty");
    EXPECT_FALSE(LevelData::Parse("{\"Level\": 1,", &error));
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
    EXPECT_FALSE(LevelData::Parse("[1, 2]", &error));
    EXPECT_EQ(error, "the file is not a JSON object");
}

TEST(LevelData, EmptyArraysAndShortSkillListsAreFine) {
    auto j = GoodLevel();
    j["BubbleOrder"] = nlohmann::json::array();
    // With nlohmann::json a braced list makes an array, so this stores [1] and not the number 1.
    j["Skill"] = {1};
    // The error pointer may be left out when the caller does not need the reason.
    auto level = LevelData::Parse(j.dump());
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->BubbleOrder.empty());
    EXPECT_EQ(level->Skill.size(), 1u);
}

// A level filled in by hand has not been through Parse, which refuses such a mode, so TargetType
// has to throw by itself when GameMode names no goal.
TEST(LevelData, AModeThatNamesNoGoalFailsOnRead) {
    LevelData level;
    level.GameMode = "Fish";
    EXPECT_THROW((void)level.TargetType(), std::invalid_argument);
}

} // namespace
} // namespace Korvani::Plinthra
