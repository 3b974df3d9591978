// The files the game rewrites while it runs, each written in a loop by a child that is killed at a random
// moment, many times: afterwards the file always reads back as one whole version, and that version is the
// last one the loop finished or the one it was writing (a writer that drops writes fails).
#include "KillLoop.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/storage/AtomicFile.h"
#include "playerdata/DataStore/JsonSettingHelper.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>

namespace {
namespace fs = std::filesystem;
using Korvani::Plinthra::DataStore::JsonSettingHelper;
using Plinthra::Test::GameHarness;

constexpr int kVersions = 4;
constexpr std::array<const char*, kVersions> kLanguages = {"English", "German", "Korean", "ChineseSimplified"};

// Versions of different sizes, so that a torn write shows as a mixture or a short file.
std::string Note(int v) {
    return std::string(static_cast<std::size_t>(300 * (v + 1)), static_cast<char>('a' + v));
}

// One file of the game: how one whole version of it is written, and what is wrong with it now ("" when
// it reads back as one whole version, which is then put in `version`).
struct GameFile {
    virtual ~GameFile() = default;
    [[nodiscard]] virtual bool Write(int version) = 0;
    [[nodiscard]] virtual std::string Check(int& version) = 0;
};

// "Plinthra.dat": the settings store's table, encrypted.
struct SettingsFile : GameFile {
    fs::path path = Engine::DataFolder::Path() / JsonSettingHelper::kFileName;

    bool Write(int v) override {
        JsonSettingHelper helper(path);
        helper.RemoveAllSettings();
        helper.SetString("Setting.Language", kLanguages[static_cast<std::size_t>(v)]);
        helper.SetBool("Setting.MusicMuted", v % 2 == 1);
        helper.SetFloat("Setting.MusicVolume", 0.25f * static_cast<float>(v));
        helper.SetString("Setting.Note", Note(v));
        return helper.Save();
    }
    std::string Check(int& version) override {
        JsonSettingHelper helper(path);
        helper.RemoveAllSettings();
        if (!helper.Load()) {
            return "the settings file does not load";
        }
        const std::string language = helper.GetString("Setting.Language", "");
        for (int v = 0; v < kVersions; ++v) {
            if (language == kLanguages[static_cast<std::size_t>(v)]) {
                const bool whole = helper.Count() == 4 && helper.GetBool("Setting.MusicMuted") == (v % 2 == 1) &&
                                   helper.GetFloat("Setting.MusicVolume") == 0.25f * static_cast<float>(v) &&
                                   helper.GetString("Setting.Note", "") == Note(v);
                version = v;
                return whole ? "" : "the settings of version " + std::to_string(v) + " are mixed";
            }
        }
        return "the settings file holds no version (" + std::to_string(helper.Count()) + " settings)";
    }
};

// The stored preferences.
struct PrefsFile : GameFile {
    bool Write(int v) override {
        Engine::Prefs::DeleteAll();
        Engine::Prefs::SetInt("Version", v);
        Engine::Prefs::SetString("Language", kLanguages[static_cast<std::size_t>(v)]);
        Engine::Prefs::SetFloat("Volume", 0.25f * static_cast<float>(v));
        Engine::Prefs::SetString("Note", Note(v));
        return Engine::Prefs::Save();
    }
    std::string Check(int& version) override {
        Engine::Prefs::Load();
        if (!Engine::Prefs::HasKey("Version")) {
            return "the preferences hold no version";
        }
        const int v = Engine::Prefs::GetInt("Version", -1);
        if (v < 0 || v >= kVersions) {
            return "the preferences hold version " + std::to_string(v);
        }
        const bool whole = Engine::Prefs::GetString("Language") == kLanguages[static_cast<std::size_t>(v)] &&
                           Engine::Prefs::GetFloat("Volume", -1.0f) == 0.25f * static_cast<float>(v) &&
                           Engine::Prefs::GetString("Note") == Note(v);
        version = v;
        return whole ? "" : "the preferences of version " + std::to_string(v) + " are mixed";
    }
};

// The notification schedule: cancel all, then three notifications one by one, each call a whole write.
struct NotificationFile : GameFile {
    static Engine::ScheduledNotification Notification(int j) {
        static constexpr int kIds[] = {1001, 2002, 3005};
        return {kIds[j], "Plinthra", Note(j), "icon_1", "icon_0", "Plinthra", 1'700'000'000 + j};
    }
    NotificationFile() {
        Engine::LocalNotifications::RegisterChannel({"Plinthra", "Plinthra", "Generic notifications", 4});
    }

    bool Write(int step) override {
        if (step == 0) {
            Engine::LocalNotifications::CancelAllNotifications();
        } else {
            Engine::LocalNotifications::Schedule(Notification(step - 1));
        }
        return true;
    }
    // Step 0 empties the schedule and step s leaves s notifications: the count is the version.
    std::string Check(int& version) override {
        const auto text = Engine::AtomicFile::Read(Engine::DataFolder::Path() / "notifications.json");
        if (!text || !nlohmann::json::parse(*text, nullptr, false).is_object()) {
            return "the schedule file is missing or damaged";
        }
        const auto channels = Engine::LocalNotifications::Channels();
        if (channels.size() != 1 || channels[0].id != "Plinthra" || channels[0].importance != 4) {
            return "the channel was lost";
        }
        const auto scheduled = Engine::LocalNotifications::Scheduled();
        if (scheduled.size() > 3) {
            return "the schedule holds " + std::to_string(scheduled.size()) + " notifications";
        }
        for (std::size_t j = 0; j < scheduled.size(); ++j) {
            const auto want = Notification(static_cast<int>(j));
            const auto& got = scheduled[j];
            if (got.id != want.id || got.text != want.text || got.title != want.title ||
                got.channelId != want.channelId || got.fireTimeUnix != want.fireTimeUnix) {
                return "notification " + std::to_string(j) + " of the schedule is damaged";
            }
        }
        version = static_cast<int>(scheduled.size());
        return "";
    }
};

enum class Kind { Settings, Prefs, Notifications };

void PrintTo(Kind kind, std::ostream* out) {
    constexpr const char* kNames[] = {"SettingsFile", "StoredPreferences", "NotificationSchedule"};
    *out << kNames[static_cast<int>(kind)];
}

class FileCrash : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        m_dir = GameHarness::MakeTempDir("plinthra-crash");
        std::string error;
        ASSERT_TRUE(Engine::DataFolder::Init(m_dir / "data", &error)) << error;
        Engine::Prefs::Load();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        Engine::Log::SetConsoleEnabled(true);
    }
    fs::path m_dir;
};

TEST_P(FileCrash, AWriterKilledAtAnyMomentLeavesOneWholeVersion) {
    std::unique_ptr<GameFile> file;
    switch (GetParam()) {
    case Kind::Settings:
        file = std::make_unique<SettingsFile>();
        break;
    case Kind::Prefs:
        file = std::make_unique<PrefsFile>();
        break;
    case Kind::Notifications:
        file = std::make_unique<NotificationFile>();
        break;
    }
    ASSERT_TRUE(file->Write(0));
    int version = -1;
    ASSERT_EQ(file->Check(version), "");
    ASSERT_EQ(version, 0);

    std::mt19937 random(20261227 + static_cast<int>(GetParam()));
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    GameFile& writer = *file;
    for (int run = 0; run < 100; ++run) {
        const int finished = Plinthra::Test::KillMidLoop([&writer](int i) { return writer.Write(i % kVersions); }, 0,
                                                         delayMicros(random));
        ASSERT_GT(finished, 0) << "run " << run;
        version = -1;
        ASSERT_EQ(file->Check(version), "") << "run " << run << " after " << finished << " writes";
        // The writes are i % kVersions from 0: the last finished one, or the one under way when it was killed.
        const int last = (finished - 1) % kVersions;
        const int underWay = finished % kVersions;
        ASSERT_TRUE(version == last || version == underWay)
            << "run " << run << " after " << finished << " writes holds version " << version;
    }
}

INSTANTIATE_TEST_SUITE_P(GameFiles, FileCrash, ::testing::Values(Kind::Settings, Kind::Prefs, Kind::Notifications),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             return ::testing::PrintToString(param.param);
                         });

} // namespace
