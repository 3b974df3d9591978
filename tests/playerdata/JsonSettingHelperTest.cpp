/*
 * Tests the encrypted settings file through JsonSettingHelper: values go into a table, Save
 * encodes and encrypts it behind a short header, and Load reverses this. The key comes from the
 * pass phrase in GameSettings, so a configuration must be loaded before any file is written or
 * read. Much of the file is about failed loads, where the rules differ by cause: a damaged payload
 * is set aside or replaced by the previous copy, a foreign header leaves the table alone, and a
 * missing pass phrase leaves the file alone.
 */
#include "playerdata/DataStore/JsonSettingHelper.h"
#include "frame/GameSettings.h"
#include "platform/codec/Aes256Cbc.h"
#include "playerdata/DataStore/AesEncryption.h"
#include "playerdata/DataStore/DataService.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace Korvani::Plinthra::DataStore;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, so a missing file shows up as a failed comparison.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// bytes are on file before the next read.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Gives each test its own temporary folder and an empty DataService table. The table belongs to a
// singleton, so it is cleared before and after a test to keep values from leaking between them.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped configuration's pass phrase seals the file, as in a real run.
        ASSERT_TRUE(GameSettings::Load(fs::path("assets") / "config.json")) << "run from the build folder";
        DataService::Instance()->RemoveAllData();
        path = dir / "Plinthra.dat";
    }
    void TearDown() override {
        GameSettings::Reset();
        DataService::Instance()->RemoveAllData();
        fs::remove_all(dir);
    }
    fs::path dir = Plinthra::Test::GameHarness::MakeTempDir("plinthra-settings");
    fs::path path;
};

// The key is brought to 32 characters and the IV to 16: a shorter phrase is filled up with the
// character '0' and a longer one is cut. "short" gets 27 zeros for the key and 11 for the IV; the
// 35-character phrase loses its last three for the key.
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
    ASSERT_TRUE(GameSettings::Load(fs::path("assets") / "config.json")) << "run from the build folder";
    // A phrase of 29 characters needs exactly three zeros to reach 32, and the file test below
    // relies on this when it appends "000".
    EXPECT_EQ(AesEncryption::PassPhrase().size(), 29u);
    GameSettings::Reset();
}

TEST_F(SettingsFile, FileIsHeaderVersionAndTheTableEncryptedWithTheDerivedKey) {
    JsonSettingHelper helper(path);
    helper.SetFloat("Setting.MusicVolume", 0.3f);
    helper.SetBool("Setting.MusicMuted", true);
    ASSERT_TRUE(helper.Save());

    const std::string bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), 4u);
    // The length is given explicitly because the fourth byte, the version, is zero and would
    // otherwise end the literal after "GFS".
    EXPECT_EQ(bytes.substr(0, 4), std::string("GFS\0", 4));
    // The cipher produces whole 16-byte blocks, so everything after the four leading bytes must
    // divide by 16.
    EXPECT_EQ((bytes.size() - 4) % 16, 0u);

    const std::string& phrase = AesEncryption::PassPhrase();
    // Decrypts without the helper, with key and IV built by hand, so the file format is pinned
    // independently of Load.
    auto plain = Engine::Aes256Cbc::Decrypt(bytes.substr(4), phrase + "000", phrase.substr(0, 16));
    ASSERT_TRUE(plain.has_value());
    auto table = DataService::Decode(*plain);
    ASSERT_TRUE(table.has_value());
    // 0.3 has no exact binary form, so this equality also requires the encoding to keep enough
    // digits to restore the same float.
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
    // Empties the table in memory, so the values checked below can only come from the file.
    DataService::Instance()->RemoveAllData();
    JsonSettingHelper helper(path);
    ASSERT_TRUE(helper.Load());
    EXPECT_EQ(helper.Count(), 4);
    EXPECT_TRUE(helper.GetBool("b"));
    EXPECT_EQ(helper.GetInt("i"), -42);
    EXPECT_EQ(helper.GetFloat("f"), 1.25f);
    EXPECT_EQ(helper.GetString("s", ""), "Chinese 简体 \t tab");
    // Without a default, GetString turns a number into text and answers an empty optional for an
    // absent name. With a default, as in the next test, a value of another type gives the default
    // instead.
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

// Load answers false and leaves an empty table, and the damaged bytes are kept under a free name:
// the first file becomes ".corrupt", the second ".corrupt-1" and the third ".corrupt-2".
TEST_F(SettingsFile, UnreadablePayloadsLoadAsAnEmptyTableAndEachFileIsKeptAsideUnderItsOwnName) {
    const std::string cases[] = {
        std::string("GFS\0", 4) + std::string(32, '\x5a'), // not our cipher text
        std::string("GFS\0", 4) + std::string(7, '\x01'),  // not whole blocks
        std::string("GFS\0", 4) + std::string(16, '\x33'), // one block, still not ours
    };
    std::vector<fs::path> kept;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(kept.size());
        WriteAll(path, bytes);
        JsonSettingHelper helper(path);
        // A value that must be gone after the failed load, which shows that the table is emptied
        // and not merely left unfilled.
        helper.SetInt("stale", 1);
        EXPECT_FALSE(helper.Load());
        EXPECT_EQ(helper.Count(), 0);
        const fs::path aside = kept.empty() ? fs::path(path.string() + ".corrupt")
                                            : fs::path(path.string() + ".corrupt-" + std::to_string(kept.size()));
        // The next save must not overwrite what may still be recovered, nor an earlier file set aside.
        EXPECT_EQ(ReadAll(aside), bytes);
        ASSERT_TRUE(helper.Save());
        EXPECT_EQ(ReadAll(aside), bytes);
        kept.push_back(aside);
    }
    // Checked again at the end, since a later case could have overwritten a file that an earlier
    // one set aside.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(ReadAll(kept[i]), cases[i]) << kept[i];
    }
}

// No payload at all counts as a valid empty table, not as damage: Load succeeds, drops the old
// values and sets nothing aside.
TEST_F(SettingsFile, HeaderAndVersionAloneIsAnEmptyReadableTable) {
    const std::string bytes("GFS\0", 4);
    WriteAll(path, bytes);
    JsonSettingHelper helper(path);
    helper.SetInt("stale", 1);
    EXPECT_TRUE(helper.Load());
    EXPECT_EQ(helper.Count(), 0);
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt"));
}

// Save keeps the former main file as ".bak". When the main file cannot be decrypted, Load sets it
// aside, reads the ".bak" and still answers true.
TEST_F(SettingsFile, AnUnreadableMainCopyFallsBackToThePreviousOneWhichSurvivesTheNextSave) {
    JsonSettingHelper helper(path);
    helper.SetInt("Volume", 3);
    ASSERT_TRUE(helper.Save());
    helper.SetInt("Volume", 4);
    ASSERT_TRUE(helper.Save()); // the copy holding 3 is now the previous one
    const std::string previous = ReadAll(path.string() + ".bak");
    const std::string broken = std::string("GFS\0", 4) + std::string(32, '\x5a');
    WriteAll(path, broken);

    JsonSettingHelper reread(path);
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetInt("Volume"), 3);
    EXPECT_EQ(ReadAll(path.string() + ".corrupt"), broken);
    // This save must not turn the broken main file into the new ".bak", or the only good older
    // copy would be lost.
    reread.SetInt("Volume", 5);
    ASSERT_TRUE(reread.Save());
    EXPECT_EQ(ReadAll(path.string() + ".bak"), previous) << "the good previous copy is not replaced by the broken one";
    JsonSettingHelper after(path);
    EXPECT_TRUE(after.Load());
    EXPECT_EQ(after.GetInt("Volume"), 5);
}

// Having no pass phrase says nothing about the file's condition, so Load and Save both refuse, and
// the file is neither set aside nor overwritten. Once the phrase is back, the same bytes load
// again.
TEST_F(SettingsFile, AFileSealedWithAnotherPhraseIsLeftAloneWhileTheConfigurationIsUnreadable) {
    GameSettingsValues configured;
    configured.settingsPassPhrase = "a phrase from the deployment's file";
    GameSettings::Set(configured);
    {
        JsonSettingHelper helper(path);
        helper.SetInt("Kept", 9);
        ASSERT_TRUE(helper.Save());
    }
    const std::string sealed = ReadAll(path);
    // Leaves the main file as the only copy, so the final load cannot succeed by way of the
    // previous one.
    fs::remove(path.string() + ".bak");

    // A run whose configuration could not be read has no phrase at all.
    GameSettingsValues fallback;
    fallback.unreadable = true;
    GameSettings::Set(fallback);
    {
        JsonSettingHelper helper(path);
        EXPECT_FALSE(helper.Load());
        helper.SetInt("Other", 1);
        EXPECT_FALSE(helper.Save());
    }
    EXPECT_EQ(ReadAll(path), sealed);
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt"));

    // The next run with its configuration back reads the settings again.
    GameSettings::Set(configured);
    JsonSettingHelper helper(path);
    EXPECT_TRUE(helper.Load());
    EXPECT_EQ(helper.GetInt("Kept"), 9);
    GameSettings::Reset();
}

TEST_F(SettingsFile, EmptyTableRoundTrips) {
    JsonSettingHelper helper(path);
    ASSERT_TRUE(helper.Save());
    // Added after the save, so a successful load must remove it: the file's table replaces the one
    // in memory and is not merged into it.
    helper.SetInt("x", 1);
    EXPECT_TRUE(helper.Load());
    EXPECT_EQ(helper.Count(), 0);
}

// Unlike a damaged payload, a file with a foreign header, another version or too few bytes is
// rejected before the table is touched, so the values in memory survive the failed load.
TEST_F(SettingsFile, WrongHeaderOrVersionFailsAndKeepsTheTable) {
    JsonSettingHelper helper(path);
    helper.SetInt("Kept", 7);
    ASSERT_TRUE(helper.Save());
    const std::string good = ReadAll(path);
    // The first case changes only the three header letters and the second only the version byte;
    // both keep the valid payload, so nothing but the leading bytes can cause the refusal.
    const std::string cases[] = {"XYZ" + good.substr(3), good.substr(0, 3) + std::string(1, '\x01') + good.substr(4),
                                 "GF"};
    for (const std::string& bytes : cases) {
        WriteAll(path, bytes);
        EXPECT_FALSE(helper.Load());
        EXPECT_EQ(helper.GetInt("Kept"), 7);
        EXPECT_EQ(helper.Count(), 1);
    }
}

// A first run has no file yet, so this counts as success and, unlike an empty file with a header,
// keeps the values already set.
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
    // A directory under the temporary name blocks the write before the real file is replaced,
    // which is why the old bytes must still be there.
    fs::create_directory(path.string() + ".tmp"); // the atomic write cannot make its temporary file
    helper.SetInt("Old", 2);
    EXPECT_FALSE(helper.Save());
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(SettingsFile, ListingNamesIntoAMissingListIsRefused) {
    JsonSettingHelper helper(path);
    helper.SetInt("a", 1);
    // The old entry shows that the list is cleared before it is filled; a null list is refused
    // with an exception.
    std::vector<std::string> names{"stale"};
    helper.GetAllSettingNames(&names);
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    EXPECT_THROW(helper.GetAllSettingNames(nullptr), std::invalid_argument);
}

// An object is stored as a string setting holding its JSON, so GetString can read it too. For an
// absent name GetObject returns the default passed in, here a list holding 9.
TEST_F(SettingsFile, ObjectsAreKeptAsJsonText) {
    JsonSettingHelper helper(path);
    helper.SetObject("list", std::vector<int>{1, 2, 3});
    EXPECT_EQ(helper.GetString("list", ""), "[1,2,3]");
    EXPECT_EQ(helper.GetObject<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(helper.GetObject<std::vector<int>>("absent", {9}), std::vector<int>{9});
}

} // namespace
