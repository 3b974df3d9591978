/*
 * Checks how configuration is read from JSON into the global GameSettings and how NetworkConfig,
 * GeneralConfig and TimerHelper then see it. A typical test writes a file through the ConfigFiles
 * fixture, calls GameSettings::Load, and compares both the resulting values and the warnings
 * captured from the log. The settings are one state shared by the whole process, so the fixture
 * resets them when a test ends. The last test takes the longer path, in which the game harness
 * gets the file and the start scene loads it.
 */
#include "frame/GameSettings.h"
#include "frame/GeneralConfig.h"
#include "frame/NetworkConfig.h"
#include "frame/TimerHelper.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;
namespace fs = std::filesystem;

namespace {

// Temporary directory plus log listener. The subscribed lambda captures this, so the object has to
// stay where it was built until its destructor unsubscribes.
struct ConfigFiles {
    ConfigFiles() : dir(GameHarness::MakeTempDir("plinthra-config")) {
        token =
            Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view category, std::string_view text) {
                // Info lines are let through, so problems counts only higher or lower levels of
                // the "Config" category, and tests can demand an exact number.
                if (category == "Config" && level != Engine::LogLevel::Info) {
                    problems.emplace_back(text);
                }
            });
    }
    ~ConfigFiles() {
        // Unsubscribing comes first, so nothing logged during the cleanup reaches the problems
        // vector while it is being torn down.
        Engine::Log::Unsubscribe(token);
        GameSettings::Reset();
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path Write(const std::string& text, const std::string& name = "config.json") const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a reader of the returned path finds the full text.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    fs::path dir;
    std::vector<std::string> problems;
    int token = 0;
};

// The pass phrase and the pass code are left out here because the shipped file supplies them while
// a failed load leaves them empty. Each caller checks them itself.
void ExpectDefaults(const GameSettingsValues& v) {
    const GameSettingsValues d;
    EXPECT_EQ(v.gameServer, "");
    EXPECT_EQ(v.caBundle, "");
    EXPECT_EQ(v.supportMail, d.supportMail);
    EXPECT_EQ(v.packageName, "com.quendal.game.plinthra");
    EXPECT_EQ(v.appVersion, d.appVersion);
    EXPECT_FALSE(v.amazonStore);
    EXPECT_EQ(v.googleAccount.id, "");
    EXPECT_EQ(v.facebookAccount.id, "");
    EXPECT_EQ(v.appleAccount.id, "");
}

} // namespace

TEST(GameSettings, ShippedFileHoldsEveryKeyWithTheBuiltInValues) {
    ConfigFiles files;
    ASSERT_TRUE(GameSettings::Load(fs::path("assets") / "config.json")) << "run from the build folder";
    EXPECT_TRUE(files.problems.empty());
    ExpectDefaults(GameSettings::Get());
    // Only the lengths are compared, so a failing check prints two numbers and not the values.
    EXPECT_EQ(GameSettings::Get().settingsPassPhrase.size(), 29u);
    EXPECT_EQ(GameSettings::Get().developerPassCode.size(), 9u);
    EXPECT_FALSE(GameSettings::Get().unreadable);
}

TEST(GameSettings, KeysOverrideAndMissingKeysKeepTheirDefaults) {
    ConfigFiles files;
    const fs::path file = files.Write(R"({
        "gameServer": "https://127.0.0.1:8443/",
        "caBundle": "certs/ca.pem",
        "amazonStore": true,
        "packageName": 42,
        "settingsPassPhrase": "a deployment's phrase",
        "signInAccounts": { "google": { "id": "g-1", "name": "Ann" }, "apple": "nobody" }
    })");
    ASSERT_TRUE(GameSettings::Load(file));
    const GameSettingsValues& v = GameSettings::Get();
    EXPECT_EQ(v.gameServer, "https://127.0.0.1:8443/");
    // A relative certificate path is resolved against the directory of the configuration file, not
    // the working directory.
    EXPECT_EQ(v.caBundle, (files.dir / "certs/ca.pem").string()) << "beside the configuration file";
    EXPECT_TRUE(v.amazonStore);
    EXPECT_EQ(v.googleAccount.id, "g-1");
    EXPECT_EQ(v.googleAccount.name, "Ann");
    EXPECT_EQ(v.packageName, "com.quendal.game.plinthra") << "a value of the wrong type keeps the default";
    EXPECT_EQ(GeneralConfig::PackageName(), "com.quendal.game.plinthra");
    EXPECT_EQ(v.supportMail, GameSettingsValues{}.supportMail);
    // The two are the number given for packageName and the string given for the apple account,
    // where an object is expected. The valid google entry beside it is still applied.
    EXPECT_EQ(files.problems.size(), 2u) << "one warning per wrong value";

    // The base address ends in a slash here and has none in the test without a server, yet both
    // give a single slash before "bubble". With amazonStore true the version script is the amazon
    // one.
    EXPECT_EQ(NetworkConfig::GetVersionURL(), "https://127.0.0.1:8443/bubble/Update/get_amazon_version.php");
    EXPECT_EQ(NetworkConfig::GetUserDataAddress(), "https://127.0.0.1:8443/bubble/Profile/get_user_data.php");
}

TEST(GameSettings, MissingOrBrokenFileIsOneLineAndTheDefaults) {
    struct Case {
        const char* name;
        const char* text; // nullptr: no file at all
    };
    const Case cases[] = {
        {"missing.json", nullptr},
        {"truncated.json", R"({"gameServer": "https://example.test")"},
        {"array.json", R"(["gameServer"])"},
        {"empty.json", ""},
        // The fault sits inside the secrets: the parser's message would quote them.
        {"secret.json", "{\"developerPassCode\": \"Zq9-hidden\x01code\"}"},
        {"secret-cut.json", R"({"settingsPassPhrase": "Zq9-hidden-phrase)"},
        {"huge.json", nullptr},
    };
    // A fresh fixture per case starts with an empty problem list, so the count of one below
    // belongs to this case alone.
    for (const Case& c : cases) {
        ConfigFiles files;
        GameSettingsValues changed;
        changed.gameServer = "https://left.over";
        // Values set beforehand show that a failed load puts the defaults back and does not just
        // leave the old settings in place.
        GameSettings::Set(changed);
        fs::path file = c.text ? files.Write(c.text, c.name) : files.dir / c.name;
        if (std::string(c.name) == "huge.json") {
            // Valid JSON, but no configuration is this big: refused before it is read whole.
            file = files.Write("{\"gameServer\": \"https://huge.test\"}" + std::string(2u << 20, ' '), c.name);
        }
        EXPECT_FALSE(GameSettings::Load(file)) << c.name;
        // This has to be an ASSERT, because the next lines index problems[0].
        ASSERT_EQ(files.problems.size(), 1u) << c.name;
        EXPECT_NE(files.problems[0].find(file.string()), std::string::npos) << files.problems[0];
        // "Zq9" starts both secret values in the cases above and appears in no file name, so
        // finding it in the message would mean that file content was quoted.
        EXPECT_EQ(files.problems[0].find("Zq9"), std::string::npos) << files.problems[0];
        ExpectDefaults(GameSettings::Get());
        EXPECT_TRUE(GameSettings::Get().unreadable) << c.name;
        EXPECT_TRUE(GameSettings::Get().settingsPassPhrase.empty()) << "no secret is built in";
        EXPECT_TRUE(GameSettings::Get().developerPassCode.empty()) << "no secret is built in";
    }
}

// Load succeeds and the server is applied, but unreadable is still set and the one warning names
// the missing key. The return value alone therefore doesn't tell whether the pass phrase is there.
TEST(GameSettings, AFileWithoutThePassPhraseLeavesTheSealedSettingsAlone) {
    ConfigFiles files;
    ASSERT_TRUE(GameSettings::Load(files.Write(R"({"gameServer": "https://game.test"})")));
    EXPECT_EQ(GameSettings::Get().gameServer, "https://game.test");
    EXPECT_TRUE(GameSettings::Get().unreadable);
    ASSERT_EQ(files.problems.size(), 1u);
    EXPECT_NE(files.problems[0].find("settingsPassPhrase"), std::string::npos) << files.problems[0];
}

TEST(GameSettings, WithoutAServerEveryAddressIsEmpty) {
    // Nothing is written here. The fixture serves for its destructor, which resets the settings
    // changed below.
    ConfigFiles files;
    GameSettings::Reset();
    EXPECT_EQ(NetworkConfig::GetVersionURL(), "");
    EXPECT_EQ(NetworkConfig::SubmitScoreAddress(), "");
    GameSettingsValues v;
    v.gameServer = "https://game.test";
    GameSettings::Set(v);
    EXPECT_EQ(NetworkConfig::GetVersionURL(), "https://game.test/bubble/Update/get_android_version.php")
        << "the store setting changes the path, not the base address";
    EXPECT_EQ(NetworkConfig::SubmitScoreAddress(),
              "https://game.test/bubble/submit_score.php?id={0}&level={1}&score={2}");
}

TEST(GameSettings, TheStartSceneReadsTheConfigFlag) {
    ConfigFiles files;
    HarnessOptions o;
    o.configFile = files.Write(
        R"({"gameServer": "https://127.0.0.1:1", "supportMail": "qa@plinthra.test", "settingsPassPhrase": "p"})");
    // Declared after files, so the harness is destroyed first and the configuration directory is
    // still there while it shuts down.
    GameHarness h(o);
    h.Step();
    EXPECT_EQ(GameSettings::Get().supportMail, "qa@plinthra.test");
    Korvani::Plinthra::TimerHelper* clock = Korvani::Plinthra::TimerHelper::Instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->serverTimeUrl(), "https://127.0.0.1:1/fenmoor/get_server_time.php");
}
