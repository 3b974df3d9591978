/*
 * Checks the JSON text that UserData reads and writes: its members, their defaults, what input is
 * refused, and how account ids and the map snapshot behave. Most tests feed text to
 * UserData::Deserialize, look at the object through its getters, then write it with Serialize and
 * parse the result again. FullSave supplies a filled save as JSON, and the two name sets say which
 * members the written text must have, at the top level and inside userMapData. The SaveModel
 * fixture gives the tests a fresh SaveWorld, so no state passes from one to the next.
 */
#include "SaveWorld.h"

#include "playerdata/UserData.h"
#include "playerdata/UserMapData.h"

#include <gtest/gtest.h>

#include <set>

using Korvani::Plinthra::BubbleCellData;
using Korvani::Plinthra::UserData;
using Korvani::Plinthra::UserMapData;
using nlohmann::json;
using Plinthra::Test::SaveWorld;

namespace {

// Every member of the file, under the names other versions of the game read.
const std::set<std::string> kMembers = {"uid",
                                        "star",
                                        "highScore",
                                        "level",
                                        "life",
                                        "lifeConsumeTime",
                                        "gold",
                                        "unlockBooster",
                                        "booster",
                                        "videoRewardBoosterToday",
                                        "lastQuitTM",
                                        "musicOn",
                                        "soundOn",
                                        "notificationOn",
                                        "unlimitedLife",
                                        "unlimitedLifeTM",
                                        "unlimitedLifeStartTM",
                                        "streakWinCount",
                                        "superStreakStartTM",
                                        "superStreakWaitTM",
                                        "superStreakWaitStartTM",
                                        "lifeUseupRewardVideoPlayTM",
                                        "lotteryRewardVideoPlayTM",
                                        "numberOfLotteryUsedToday",
                                        "lastAppResumeAdTime",
                                        "attendence",
                                        "lastLoginTM",
                                        "achievement",
                                        "connectedFacebook",
                                        "loginCount",
                                        "firstLoginTM",
                                        "firstTMCanSend",
                                        "facebookId",
                                        "appleUserID",
                                        "googleUserID",
                                        "deviceID",
                                        "email",
                                        "userFinishedGuides",
                                        "userFinishedGraphTeach",
                                        "userFinishedTextTeach",
                                        "userMapData"};

// Names inside the nested userMapData object. They need a set of their own because Keys looks at
// one level of an object only.
const std::set<std::string> kMapMembers = {"bubbleContentPositionY",
                                           "ballNum",
                                           "collectableBubbleNum",
                                           "goalNum",
                                           "shootCount",
                                           "moveLeft10Displayed",
                                           "moveLeft5Displayed",
                                           "score",
                                           "combo",
                                           "guideLineUsed",
                                           "displayIgniteEffect",
                                           "displayCannonShootEffect",
                                           "firstCharge",
                                           "useSkillNum",
                                           "bubbleCellDatas"};

// Collects the names at the top level of a JSON object, where a nested object counts as a single
// name. Returning a set makes the comparison independent of the order of members.
std::set<std::string> Keys(const json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.insert(key);
    }
    return keys;
}

// A value in every member that differs from its default.
json FullSave() {
    // The JSON library turns a braced list into an object when every element is a pair that starts
    // with a string, and into an array otherwise. So {{"1", 3}, {"12", 1}} becomes an object with
    // two members, while {1, 4} stays an array of two numbers. Keep that in mind when adding a
    // member here.
    return {
        {"uid", "device-7"},
        {"star", {{"1", 3}, {"12", 1}}},
        {"highScore", {{"1", 52340}, {"12", 900}}},
        {"level", 13},
        {"life", 2},
        {"lifeConsumeTime", 1'699'950'000},
        {"gold", 417},
        {"unlockBooster", {1, 4}},
        {"booster", {{"1", 2}, {"4", 7}}},
        {"videoRewardBoosterToday", 3},
        {"lastQuitTM", 1'699'833'600},
        {"musicOn", false},
        {"soundOn", false},
        {"notificationOn", false},
        {"unlimitedLife", true},
        {"unlimitedLifeTM", 7200},
        {"unlimitedLifeStartTM", 1'699'940'000},
        {"streakWinCount", 4},
        {"superStreakStartTM", 1'699'900'000},
        {"superStreakWaitTM", 259'200},
        {"superStreakWaitStartTM", 1'699'800'000},
        {"lifeUseupRewardVideoPlayTM", 1'699'910'000},
        {"lotteryRewardVideoPlayTM", 1'699'920'500},
        {"numberOfLotteryUsedToday", 2},
        {"lastAppResumeAdTime", 1'699'930'000},
        {"attendence", 6},
        {"lastLoginTM", 1'699'833'600},
        {"achievement", {{"1", "101_25_0"}, {"2", "201_3000000000_1"}}},
        {"connectedFacebook", true},
        {"loginCount", 41},
        {"firstLoginTM", 1'690'000'000},
        {"firstTMCanSend", true},
        {"facebookId", "fb-99"},
        {"appleUserID", nullptr},
        {"googleUserID", nullptr},
        {"deviceID", "device-7"},
        {"email", "a@b.example"},
        {"userFinishedGuides", {5}},
        {"userFinishedGraphTeach", {1, 2, 9}},
        {"userFinishedTextTeach", {3}},
        {"userMapData",
         {{"bubbleContentPositionY", -412.75},
          {"ballNum", 17},
          {"collectableBubbleNum", 88},
          {"goalNum", 2},
          {"shootCount", 9},
          {"moveLeft10Displayed", true},
          {"moveLeft5Displayed", true},
          {"score", 4400},
          {"combo", 3},
          {"guideLineUsed", true},
          {"displayIgniteEffect", true},
          {"displayCannonShootEffect", true},
          {"firstCharge", false},
          {"useSkillNum", 2},
          {"bubbleCellDatas", {{{"row", 0}, {"col", 11}}, {{"row", 5}, {"col", 3}}}}}},
    };
}

// GoogleTest builds a new fixture object for each test, so the world is set up before the body
// runs and torn down after it, also for tests that don't name it.
class SaveModel : public ::testing::Test {
protected:
    SaveWorld world;
};

// Goes from text to object and back to text, then compares the parsed JSON rather than the
// strings, so spacing and member order play no part here.
TEST_F(SaveModel, EveryFieldSurvivesAWriteAndARead) {
    auto loaded = UserData::Deserialize(FullSave().dump());
    ASSERT_NE(loaded, nullptr);
    json written = json::parse(loaded->Serialize());
    // A member newly written by Serialize must be entered both in the name set and in FullSave, or
    // this check and the full comparison below fail. The name check is the one that shows which
    // member is extra or absent.
    EXPECT_EQ(Keys(written), kMembers);
    EXPECT_EQ(Keys(written["userMapData"]), kMapMembers);
    // The comparison of numbers is exact. It works for the content position because -412.75 is
    // -1651/4, which a float and a double both hold without rounding.
    EXPECT_EQ(written, FullSave());

    // The getters are checked as well, because a round trip alone would still pass if two members
    // were swapped in the same way on reading and on writing.
    EXPECT_EQ(loaded->Level(), 13);
    EXPECT_EQ(loaded->Achievement().at("2"), "201_3000000000_1");
    EXPECT_FLOAT_EQ(loaded->UserMapData()->bubbleContentPositionY, -412.75f);
    // Has to be an ASSERT: the next line takes element 0, which would be out of range if the cells
    // were lost.
    ASSERT_EQ(loaded->UserMapData()->bubbleCellDatas.size(), 2u);
    EXPECT_EQ(loaded->UserMapData()->bubbleCellDatas[0]->col, 11);
}

TEST_F(SaveModel, ANewSaveHasTheDefaultsOfAFreshPlayer) {
    UserData fresh;
    json j = json::parse(fresh.Serialize());
    // Only the members listed here are compared, since the loop below walks this object and not
    // the written save. Members left out of it, such as highScore and achievement, have no default
    // pinned by this test.
    const json expected = {{"uid", nullptr},
                           {"level", 0},
                           {"life", 5},
                           {"lifeConsumeTime", -1},
                           {"gold", 30},
                           {"videoRewardBoosterToday", 0},
                           {"lastQuitTM", 0},
                           {"musicOn", true},
                           {"soundOn", true},
                           {"notificationOn", true},
                           {"unlimitedLife", false},
                           {"unlimitedLifeTM", -1},
                           {"unlimitedLifeStartTM", -1},
                           {"streakWinCount", 0},
                           {"superStreakStartTM", -1},
                           {"superStreakWaitTM", -1},
                           {"superStreakWaitStartTM", -1},
                           {"lifeUseupRewardVideoPlayTM", -1},
                           {"lotteryRewardVideoPlayTM", -1},
                           {"numberOfLotteryUsedToday", 0},
                           {"lastAppResumeAdTime", -1},
                           {"attendence", 0},
                           {"lastLoginTM", -1},
                           {"connectedFacebook", false},
                           {"loginCount", 0},
                           {"firstLoginTM", 0},
                           {"firstTMCanSend", false},
                           {"facebookId", nullptr},
                           {"star", json::object()},
                           {"booster", json::object()},
                           {"unlockBooster", json::array()}};
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(j[key], value) << key;
    }
    // A new save already carries a map snapshot object. Its values are not those that
    // UserMapData::Reset leaves, which are a shootCount of 1 and a firstCharge of true.
    EXPECT_EQ(j["userMapData"]["shootCount"], 0);
    EXPECT_EQ(j["userMapData"]["firstCharge"], false);
    EXPECT_EQ(fresh.savePath(), world.h.dataDir() / "UserData");
}

// Lets a save from a version with more or fewer members load. The unknown members sit at both
// levels, and one holds a nested object with an array, so the reader must step over a whole value
// and still find the userMapData that follows.
TEST_F(SaveModel, UnknownMembersAreSkippedAndMissingOnesKeepTheirDefaults) {
    auto loaded = UserData::Deserialize(
        R"({"level": 40, "futureFeature": {"x": [1, 2]}, "userMapData": {"score": 5, "shape": "hex"}})");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Level(), 40);
    EXPECT_EQ(loaded->UserMapData()->score, 5);
    // The text has no gold, life, lifeConsumeTime or musicOn, so these show the values a fresh
    // save starts with.
    EXPECT_EQ(loaded->Gold(), 30);
    EXPECT_EQ(loaded->Life(), 5);
    EXPECT_EQ(loaded->LifeConsumeTime(), -1);
    EXPECT_TRUE(loaded->MusicOn());
    // Skipped members are not kept for later: loading such a save and writing it again drops them
    // from the text.
    EXPECT_EQ(json::parse(loaded->Serialize()).count("futureFeature"), 0u);
}

// In order, the texts are empty, cut off before the closing brace, an array at the top, a string
// for a number, a number over the 32-bit limit of 2147483647, a bool for a map value, a number for
// a cell object, and a number for a bool. One bad member refuses the whole save with a null
// pointer, so callers don't get a half-filled object.
TEST_F(SaveModel, TextsThatAreNotAWholeSaveAreRefused) {
    for (const char* text :
         {"", "{\"level\": 4", "[1, 2]", "{\"level\": \"4\"}", "{\"gold\": 3000000000}", "{\"star\": {\"1\": true}}",
          "{\"userMapData\": {\"bubbleCellDatas\": [7]}}", "{\"musicOn\": 1}"}) {
        EXPECT_EQ(UserData::Deserialize(text), nullptr) << text;
    }
}

// A save is linked to at most one account: setting a non-empty id clears the other two. With "fb",
// "g" and "ap", Google clears Facebook's id, then Apple clears Google's, and only "ap" is left.
TEST_F(SaveModel, AccountIdsExcludeOneAnother) {
    struct Case {
        const char* facebook;
        const char* google;
        const char* apple;
        std::string expectFacebook, expectGoogle, expectApple;
    };
    // Setters run in the order Facebook, Google, Apple; an empty id changes nothing.
    for (const Case& c :
         {Case{"fb", "", "", "fb", "", ""}, Case{"fb", "g", "", "", "g", ""}, Case{"", "", "ap", "", "", "ap"},
          Case{"fb", "g", "ap", "", "", "ap"}, Case{"", "", "", "", "", ""}}) {
        // A new save for each case, because an empty id changes nothing and an id from the case
        // before would stay in place.
        UserData save;
        save.FacebookId(c.facebook);
        save.GoogleUserID(c.google);
        save.AppleUserID(c.apple);
        EXPECT_EQ(save.FacebookId(), c.expectFacebook);
        EXPECT_EQ(save.GoogleUserID(), c.expectGoogle);
        EXPECT_EQ(save.AppleUserID(), c.expectApple);
    }
    // An empty id doesn't unlink an account that is already set, so "g" stays after the second
    // call. ResetAccount is what clears it.
    UserData linked;
    linked.GoogleUserID("g");
    linked.GoogleUserID("");
    EXPECT_EQ(linked.GoogleUserID(), "g");
    linked.ResetAccount();
    EXPECT_EQ(linked.GoogleUserID(), "");
}

TEST_F(SaveModel, ResettingTheSnapshotKeepsOnlyTheContentPosition) {
    UserMapData map;
    // Reset on a new object isn't a no-op: it puts shootCount at 1 and firstCharge at true, the
    // state for the start of a map, while the counters stay at 0.
    map.Reset();
    EXPECT_EQ(map.shootCount, 1);
    EXPECT_TRUE(map.firstCharge);
    EXPECT_EQ(map.ballNum + map.score + map.combo + map.goalNum + map.useSkillNum + map.collectableBubbleNum, 0);

    // Gives non-default values to members of different kinds, a number, a flag and the cell list,
    // so that the second Reset has something to clear. The position is set too, since it is the
    // one that must come through unchanged.
    map.bubbleContentPositionY = 120.5f;
    map.score = 900;
    map.guideLineUsed = true;
    map.bubbleCellDatas.push_back(std::make_shared<BubbleCellData>(BubbleCellData{2, 3}));
    map.Reset();
    EXPECT_FLOAT_EQ(map.bubbleContentPositionY, 120.5f);
    EXPECT_EQ(map.score, 0);
    EXPECT_FALSE(map.guideLineUsed);
    EXPECT_TRUE(map.bubbleCellDatas.empty());
}

// The generic keyed read inherited by saves throws for UserData even when the name is a real
// member, as "level" is. Code that needs a value must use its getter. The cast to void marks the
// result as dropped on purpose.
TEST_F(SaveModel, KeyedReadsAreNotSupported) {
    UserData save;
    EXPECT_THROW((void)save.Read<int>("level"), std::logic_error);
}

} // namespace

// The save text is the JSON library's own compact form of the save (members by name, texts escaped as the
// library does), so any version that wrote the save with the library reads and writes the same bytes.
TEST_F(SaveModel, TheSaveTextIsTheLibrarysCompactFormOfTheSave) {
    struct Case {
        const char* name;
        std::string text;
        float position;
    };
    // The text goes into facebookId and also into achievement as name and value. The positions
    // cover a fraction with no exact binary form (0.1f), a very small number (1e-7f), negative
    // zero, and a value too large for a 32-bit int (3e9f). In the broken UTF-8 case, \xC3 lacks
    // its second byte and \xFF can't occur in UTF-8 at all.
    const Case cases[] = {
        {"plain", "fb-99", -412.75f},
        {"quotes and back slashes", "a\"b\\c", 0.1f},
        {"control characters", "tab\there\nnew\x01line", 1e-7f},
        {"accents and emoji", "Zoë \xF0\x9F\x98\x80", 123456.789f},
        {"broken UTF-8", "ok\xC3(\xFF", -0.0f},
        {"empty", "", 3e9f},
    };
    for (const Case& c : cases) {
        json save = FullSave();
        // Dumping with the replace handler swaps invalid bytes for U+FFFD, and parsing gives back
        // a valid string. The library's default handler would throw on the broken text. Indent -1
        // means no white space, and false leaves non-ASCII characters unescaped.
        save["facebookId"] = json::parse(json(c.text).dump(-1, ' ', false, json::error_handler_t::replace));
        // The empty case uses "k" as its name. No text in the table equals "2", so there are two
        // distinct names, as the size check below expects.
        save["achievement"] = {{c.text.empty() ? "k" : c.text, c.text}, {"2", "x"}};
        save["userMapData"]["bubbleContentPositionY"] = c.position;
        // The replace handler is needed here too, because achievement still holds the raw text,
        // broken bytes included.
        auto loaded = UserData::Deserialize(save.dump(-1, ' ', false, json::error_handler_t::replace));
        ASSERT_NE(loaded, nullptr) << c.name;
        const std::string text = loaded->Serialize();
        const json parsed = json::parse(text);
        // Parsing and dumping again gives the library's own form, with members sorted by name and
        // no spaces. Equal strings mean that Serialize uses the same order, escapes and number
        // format.
        EXPECT_EQ(text, parsed.dump(-1, ' ', false, json::error_handler_t::replace)) << c.name;
        EXPECT_EQ(parsed["achievement"].size(), 2u) << c.name;
        EXPECT_FLOAT_EQ(parsed["userMapData"]["bubbleContentPositionY"].get<float>(), c.position) << c.name;
        // Checks that the text is a fixed point: once written, a save can be loaded and written
        // again without a byte changing.
        auto again = UserData::Deserialize(text);
        ASSERT_NE(again, nullptr) << c.name;
        EXPECT_EQ(again->Serialize(), text) << c.name << ": a second write changes nothing";
    }
}
