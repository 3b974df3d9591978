// What the reports of a running game take from the player save it holds: the crash report's data-folder
// size and user id, and the player's level in the feedback mail.
#include "frame/DebugUtils.h"
#include "frame/Utils.h"
#include "platform/core/Application.h"
#include "platform/core/DataFolder.h"
#include "playerdata/UserDataManager.h"
#include "services/SdkManager.h"

#include "forms/FormsWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {

namespace fs = std::filesystem;
using ::Plinthra::Test::FormsWorld;

// Returns the first match. The "(none)" result makes a missing key show up as a readable mismatch
// in the expectations.
std::string ValueOf(const DebugUtils::LogMap& map, const std::string& key) {
    for (const auto& [k, v] : map) {
        if (k == key) {
            return v;
        }
    }
    return "(none)";
}

// Leaves exactly `bytes` bytes in the data folder, split between a file at the top and one two folders down.
void FillDataFolder(std::uintmax_t bytes) {
    const fs::path root = Engine::DataFolder::Path();
    // Empties the folder but keeps the folder itself; files already there would otherwise add to
    // the measured size.
    for (const auto& entry : fs::directory_iterator(root)) {
        fs::remove_all(entry.path());
    }
    fs::create_directories(root / "sub" / "deeper");
    // The lower file takes the remainder, so odd sizes stay exact: 2047 becomes 1023 at the top
    // and 1024 below.
    const std::uintmax_t top = bytes / 2;
    // Each temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the size is read.
    std::ofstream(root / "top.bin", std::ios::binary) << std::string(top, 'a');
    std::ofstream(root / "sub" / "deeper" / "low.bin", std::ios::binary) << std::string(bytes - top, 'b');
}

TEST(SaveReadout, CrashReportsCarryTheDataFolderSizeAndTheSavesUid) {
    FormsWorld world;
    auto save = UserDataManager::Instance()->HeldUserData();
    ASSERT_NE(save, nullptr) << "start-up holds the save";
    save->Uid("player-77");
    std::vector<CrashReport> sent;
    DebugUtils::SetCrashReportSink([&sent](const CrashReport& r) { sent.push_back(r); });
    // This flag and the sink are static and would carry over into later tests, so both are reset
    // at the end; the sink also refers to the local vector.
    SdkManager::firebaseInitSuccess = true;

    struct Case {
        std::uintmax_t bytes;
        const char* dataLength;
    };
    // Sizes are whole kilobytes rounded down: 2047 / 1024 gives 1, 2048 gives 2, 1023 gives 0 and
    // 10245 gives 10.
    for (const Case& c : {Case{2047, "1KB"}, Case{2048, "2KB"}, Case{1023, "0KB"}, Case{10 * 1024 + 5, "10KB"}}) {
        SCOPED_TRACE(c.bytes);
        FillDataFolder(c.bytes);
        const std::size_t before = sent.size();
        DebugUtils::ReportCustomException("bad version text");
        ASSERT_EQ(sent.size(), before + 1);
        const CrashReport& report = sent.back();
        std::vector<std::string> keys;
        for (const auto& [key, value] : report.customKeys) {
            keys.push_back(key);
        }
        // Compares the whole list, so a change of order or an added key fails as well as a missing
        // one.
        EXPECT_EQ(keys, (std::vector<std::string>{"Time", "DataLength", "ScriptsPatchVersion", "message"}));
        EXPECT_EQ(ValueOf(report.customKeys, "DataLength"), c.dataLength);
        EXPECT_EQ(ValueOf(report.customKeys, "ScriptsPatchVersion"), "0.0.1");
        EXPECT_EQ(ValueOf(report.customKeys, "message"), "bad version text");
        EXPECT_EQ(report.userId, "player-77");
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(report.exceptionMessage.rfind("Error: player-77_", 0), 0u) << report.exceptionMessage;
    }
    // A folder that has gone counts as empty.
    fs::remove_all(Engine::DataFolder::Path());
    EXPECT_EQ(ValueOf(DebugUtils::ConstructLogMap("m", "0.0.1"), "DataLength"), "0KB");
    fs::create_directories(Engine::DataFolder::Path());

    SdkManager::firebaseInitSuccess = false;
    DebugUtils::SetCrashReportSink(nullptr);
}

TEST(SaveReadout, FeedbackMailShowsTheSavesLevel) {
    FormsWorld world;
    auto save = UserDataManager::Instance()->HeldUserData();
    ASSERT_NE(save, nullptr);
    for (const int level : {22, 1, 120}) {
        SCOPED_TRACE(level);
        save->Level(level);
        Utils::SendEMail();
        ASSERT_FALSE(Engine::Application::OpenedUrls().empty());
        // The list keeps earlier mails. If no new one were opened, the last entry would still show
        // the previous level and the search below would fail.
        const std::string& url = Engine::Application::OpenedUrls().back();
        // Percent-encoded form of a new line, "UserLevel:", two spaces, the level, and a new line
        // with "System+Language". The text after the number keeps level 1 from matching 120.
        const std::string line = "%0AUserLevel%3A%20%20" + std::to_string(level) + "%0ASystem%2BLanguage";
        EXPECT_NE(url.find(line), std::string::npos) << url;
    }
}

} // namespace
} // namespace Korvani::Plinthra
