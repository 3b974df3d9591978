#include "playerdata/DataStore/JsonSettingHelper.h"
#include "platform/codec/Aes256Cbc.h"
#include "playerdata/DataStore/AesEncryption.h"
#include "playerdata/DataStore/DataService.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Korvani::Plinthra::DataStore;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        DataService::Instance()->RemoveAllData();
        path = dir / "Plinthra.dat";
    }
    void TearDown() override {
        DataService::Instance()->RemoveAllData();
        fs::remove_all(dir);
    }
    fs::path dir = Plinthra::Test::GameHarness::MakeTempDir("plinthra-settings");
    fs::path path;
};

TEST(SettingsKey, KeyAndIvArePaddedOrCutFromThePassPhrase) {
    struct Case {
        std::string phrase, key, iv;
    };
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvwxyz012", "abcdefghijklmnopqrstuvwxyz012000", "abcdefghijklmnop"},
        {"short", "short000000000000000000000000000", "short00000000000"},
        {"0123456789abcdef0123456789abcdefXYZ", "0123456789abcdef0123456789abcdef", "0123456789abcdef"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AesEncryption::MakeKey(c.phrase), c.key) << c.phrase;
        EXPECT_EQ(AesEncryption::MakeIv(c.phrase), c.iv) << c.phrase;
    }
    EXPECT_EQ(AesEncryption::PassPhrase().size(), 29u);
}

TEST_F(SettingsFile, FileIsHeaderVersionAndTheTableEncryptedWithTheDerivedKey) {
    JsonSettingHelper helper(path);
    helper.SetFloat("Setting.MusicVolume", 0.3f);
    helper.SetBool("Setting.MusicMuted", true);
    ASSERT_TRUE(helper.Save());

    const std::string bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("GFS\0", 4));
    EXPECT_EQ((bytes.size() - 4) % 16, 0u);

    const std::string& phrase = AesEncryption::PassPhrase();
    auto plain = Engine::Aes256Cbc::Decrypt(bytes.substr(4), phrase + "000", phrase.substr(0, 16));
    ASSERT_TRUE(plain.has_value());
    auto table = DataService::Decode(*plain);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(std::get<float>(table->at("Setting.MusicVolume")), 0.3f);
    EXPECT_TRUE(std::get<bool>(table->at("Setting.MusicMuted")));
}

TEST_F(SettingsFile, EveryTypeSurvivesASaveAndLoad) {
    {
        JsonSettingHelper helper(path);
        helper.SetBool("b", true);
        helper.SetInt("i", -42);
        helper.SetFloat("f", 1.25f);
        helper.SetString("s", "Chinese 简体 \t tab");
        ASSERT_TRUE(helper.Save());
    }
    DataService::Instance()->RemoveAllData();
    JsonSettingHelper helper(path);
    ASSERT_TRUE(helper.Load());
    EXPECT_EQ(helper.Count(), 4);
    EXPECT_TRUE(helper.GetBool("b"));
    EXPECT_EQ(helper.GetInt("i"), -42);
    EXPECT_EQ(helper.GetFloat("f"), 1.25f);
    EXPECT_EQ(helper.GetString("s", ""), "Chinese 简体 \t tab");
    EXPECT_EQ(helper.GetString("i"), "-42");
    EXPECT_FALSE(helper.GetString("absent").has_value());
    EXPECT_TRUE(helper.RemoveSetting("absent"));
}

TEST_F(SettingsFile, AValueOfAnotherTypeReadsAsTheDefault) {
    JsonSettingHelper helper(path);
    helper.SetFloat("Setting.MusicVolume", 0.5f);
    helper.SetInt("n", 3);
    EXPECT_TRUE(helper.GetBool("Setting.MusicVolume", true));
    EXPECT_EQ(helper.GetString("n", "fallback"), "fallback");
}

TEST_F(SettingsFile, UnreadablePayloadsLoadAsAnEmptyTableAndTheFileIsKeptAside) {
    const std::string cases[] = {
        std::string("GFS\0", 4),                           // header only
        std::string("GFS\0", 4) + std::string(32, '\x5a'), // not our cipher text
        std::string("GFS\0", 4) + std::string(7, '\x01'),  // not whole blocks
    };
    for (const std::string& bytes : cases) {
        WriteAll(path, bytes);
        JsonSettingHelper helper(path);
        helper.SetInt("stale", 1);
        EXPECT_FALSE(helper.Load());
        EXPECT_EQ(helper.Count(), 0);
        // The next save must not overwrite what may still be recovered.
        EXPECT_EQ(ReadAll(path.string() + ".corrupt"), bytes);
        ASSERT_TRUE(helper.Save());
        EXPECT_EQ(ReadAll(path.string() + ".corrupt"), bytes);
    }
}

TEST_F(SettingsFile, EmptyTableRoundTrips) {
    JsonSettingHelper helper(path);
    ASSERT_TRUE(helper.Save());
    helper.SetInt("x", 1);
    EXPECT_TRUE(helper.Load());
    EXPECT_EQ(helper.Count(), 0);
}

TEST_F(SettingsFile, WrongHeaderOrVersionFailsAndKeepsTheTable) {
    JsonSettingHelper helper(path);
    helper.SetInt("Kept", 7);
    ASSERT_TRUE(helper.Save());
    const std::string good = ReadAll(path);
    const std::string cases[] = {"XYZ" + good.substr(3), good.substr(0, 3) + std::string(1, '\x01') + good.substr(4),
                                 "GF"};
    for (const std::string& bytes : cases) {
        WriteAll(path, bytes);
        EXPECT_FALSE(helper.Load());
        EXPECT_EQ(helper.GetInt("Kept"), 7);
        EXPECT_EQ(helper.Count(), 1);
    }
}

TEST_F(SettingsFile, AMissingFileLoadsAndKeepsTheDefaults) {
    JsonSettingHelper helper(path);
    helper.SetInt("Default", 2);
    EXPECT_TRUE(helper.Load());
    EXPECT_EQ(helper.GetInt("Default"), 2);
}

TEST_F(SettingsFile, AFailedSaveAnswersFalseAndLeavesTheOldFile) {
    JsonSettingHelper helper(path);
    helper.SetInt("Old", 1);
    ASSERT_TRUE(helper.Save());
    const std::string before = ReadAll(path);
    fs::create_directory(path.string() + ".tmp"); // the atomic write cannot make its temporary file
    helper.SetInt("Old", 2);
    EXPECT_FALSE(helper.Save());
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(SettingsFile, ListingNamesIntoAMissingListIsRefused) {
    JsonSettingHelper helper(path);
    helper.SetInt("a", 1);
    std::vector<std::string> names{"stale"};
    helper.GetAllSettingNames(&names);
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    EXPECT_THROW(helper.GetAllSettingNames(nullptr), std::invalid_argument);
}

TEST_F(SettingsFile, ObjectsAreKeptAsJsonText) {
    JsonSettingHelper helper(path);
    helper.SetObject("list", std::vector<int>{1, 2, 3});
    EXPECT_EQ(helper.GetString("list", ""), "[1,2,3]");
    EXPECT_EQ(helper.GetObject<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(helper.GetObject<std::vector<int>>("absent", {9}), std::vector<int>{9});
}

} // namespace
