/*
 * Checks that preferences and the device id outlive a restart, that a damaged preferences file is
 * set aside, and how the data folder and locale parsing answer. The persistence tests run one
 * GameHarness after another on the same directory: an inner scope ends the first before the second
 * reads its values back. Preferences live in a sibling folder named after the data folder with
 * .prefs added, so those tests work under a temporary root and remove it at the end.
 */
#include "platform/core/Prefs.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Device.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <fstream>
#include <gtest/gtest.h>

using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;
namespace fs = std::filesystem;

namespace {
// The scene is registered here because startScene names it, so it must exist before a harness is
// built from these options.
HarnessOptions In(const fs::path& dir) {
    HarnessOptions o;
    o.bootGame = false;
    o.startScene = "Empty";
    o.dataDir = dir;
    Engine::World::RegisterScene("Empty", [] {});
    return o;
}
} // namespace

TEST(Prefs, SurviveARestartBesideTheDataFolder) {
    fs::path root = GameHarness::MakeTempDir();
    fs::path data = root / "data";
    std::string deviceId;
    {
        GameHarness h(In(data));
        Engine::Prefs::SetInt("DeleteAccount", 1);
        Engine::Prefs::SetString("UserLocalTime", "2026-12-27 10:00:00");
        Engine::Prefs::SetFloat("Volume", 0.25f);
        deviceId = Engine::Device::UniqueIdentifier();
        // No Save is called in this run; after one step the file must already be on disk.
        h.Step();
        EXPECT_TRUE(fs::exists(root / "data.prefs" / "prefs.json"));
        EXPECT_FALSE(fs::exists(data / "prefs.json")) << "preferences are not in the data folder";
    }
    {
        GameHarness h(In(data));
        EXPECT_EQ(Engine::Prefs::GetInt("DeleteAccount"), 1);
        EXPECT_EQ(Engine::Prefs::GetString("UserLocalTime"), "2026-12-27 10:00:00");
        EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("Volume"), 0.25f);
        EXPECT_EQ(Engine::Device::UniqueIdentifier(), deviceId) << "the device id is made once";
        EXPECT_EQ(Engine::Prefs::GetInt("Missing", 7), 7);
    }
    fs::remove_all(root);
}

TEST(Prefs, CorruptFileIsMovedAsideAndDefaultsApply) {
    fs::path root = GameHarness::MakeTempDir();
    fs::create_directories(root / "data.prefs");
    // The temporary stream closes at the end of this statement, so the broken text is written
    // before the harness starts.
    std::ofstream(root / "data.prefs" / "prefs.json") << "{not json";
    {
        GameHarness h(In(root / "data"));
        EXPECT_FALSE(Engine::Prefs::HasKey("anything"));
        EXPECT_TRUE(fs::exists(root / "data.prefs" / "prefs.json.corrupt"));
        // A store that began with a corrupt file must still accept values and save them.
        Engine::Prefs::SetInt("Fresh", 2);
        EXPECT_TRUE(Engine::Prefs::Save());
    }
    {
        GameHarness h(In(root / "data"));
        EXPECT_EQ(Engine::Prefs::GetInt("Fresh"), 2);
    }
    fs::remove_all(root);
}

TEST(DataFolder, UnwritableFolderIsAClearError) {
    std::string error;
    // On Linux /proc is a kernel file system where folders cannot be made, even by root.
    EXPECT_FALSE(Engine::DataFolder::Init("/proc/plinthra-cannot-be-here", &error));
    EXPECT_NE(error.find("/proc/plinthra-cannot-be-here"), std::string::npos);
}

TEST(Device, LanguageFromLocale) {
    using L = Engine::SystemLanguage;
    // Underscore and hyphen both separate the region, and an encoding suffix is ignored. For zh
    // the region picks the script. C names no language and gives Unknown, while nl is a language
    // without its own value here and gives Other.
    const std::pair<const char*, L> cases[] = {
        {"en_US.UTF-8", L::English},      {"ja_JP", L::Japanese}, {"zh_CN.UTF-8", L::ChineseSimplified},
        {"zh_TW", L::ChineseTraditional}, {"zh", L::Chinese},     {"pt-BR", L::Portuguese},
        {"ar_EG.UTF-8", L::Arabic},       {"C", L::Unknown},      {"nl_NL", L::Other},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(Engine::Device::LanguageFromLocale(locale), expected) << locale;
    }
}

TEST(DataFolder, MarksOnlyAFolderItMadeOrFoundEmpty) {
    fs::path root = GameHarness::MakeTempDir();
    fs::create_directories(root / "used");
    std::ofstream(root / "used" / "letter.txt") << "not the game's";
    std::string error;
    // Init succeeds on a folder with foreign files in it, but must not claim it as the game's.
    ASSERT_TRUE(Engine::DataFolder::Init(root / "used", &error)) << error;
    EXPECT_FALSE(Engine::DataFolder::IsGameFolder());
    ASSERT_TRUE(Engine::DataFolder::Init(root / "new", &error)) << error;
    EXPECT_TRUE(Engine::DataFolder::IsGameFolder());
    ASSERT_TRUE(Engine::DataFolder::Init(root / "new", &error)) << error;
    EXPECT_TRUE(Engine::DataFolder::IsGameFolder()) << "the marker stays on later runs";
    fs::remove_all(root);
}
