/*
 * Checks how log calls turn into console lines, lines in logx.txt and crash reports, and what the
 * log manager tidies up. Category calls put a prefix or the category name before the text, while
 * channel calls pass the channel and text on unchanged. NativeLogx writes to the file only while
 * LogoScene is the scene, so those tests register their scenes and fix the clock before the
 * harness starts. Crash reports go to a replaceable sink, and only when the kit is initialised and
 * the network reachable. Subscriptions, clock, scenes, sink and kit flag are shared by the whole
 * process.
 */
#include "frame/DebugUtils.h"
#include "frame/LogManager.h"
#include "frame/NativeLogx.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "services/SdkManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;
namespace fs = std::filesystem;

namespace {

// The defaulted comparison lets a test compare a whole vector of lines at once, so extra, missing
// or reordered lines fail it too.
struct Line {
    Engine::LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
};

// Records what reaches the engine log.
struct Console {
    // The callback keeps a pointer to this object, so a Console has to stay where it was built
    // until its destructor unsubscribes. Only lines logged after construction are collected.
    Console() {
        token = Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~Console() { Engine::Log::Unsubscribe(token); }
    std::vector<Line> lines;
    int token = 0;
};

// A run whose scenes are "LogoScene" and "Map", each with its own log component, at a fixed local time.
HarnessOptions LogScenes(const std::string& start) {
    // The scenes have to be registered before the harness is built with these options, since it
    // starts in one of them. The clock source is in milliseconds: 1773172800 s is 2026-03-10 20:00
    // UTC, and the offset of eight hours makes it the 2026-03-11 04:00:00 seen in the expected
    // lines.
    Engine::World::RegisterScene("LogoScene", [] { Engine::GameObject::Create("Log")->AddComponent<NativeLogx>(); });
    Engine::World::RegisterScene("Map", [] { Engine::GameObject::Create("Log")->AddComponent<NativeLogx>(); });
    Engine::WallClock::SetSource([] { return std::int64_t{1773172800} * 1000; });
    Engine::WallClock::SetFixedOffset(8 * 3600);
    HarnessOptions o;
    o.bootGame = false;
    o.startScene = start;
    return o;
}

// A file that cannot be opened gives an empty list, so a missing log shows up as a failed
// comparison and not as an exception.
std::vector<std::string> FileLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// on return. Binary mode keeps its size equal to the content's, which the rotation test depends
// on.
void Touch(const fs::path& file, const std::string& content = "x") {
    std::ofstream(file, std::ios::binary) << content;
}

} // namespace

TEST(DebugUtils, CategoryPrefixes) {
    struct Case {
        DebugType type;
        const char* prefix;
        const char* name;
    };
    // The prefixes are not uniform: some have a leading space, some have none, and some categories
    // have an empty prefix although they do have a name. Each is compared exactly, spaces
    // included.
    const Case cases[] = {
        {DebugType::Init, " Init : ", "Init"},
        {DebugType::NetWork, " NetWork : ", "NetWork"},
        {DebugType::UI, " UI : ", "UI"},
        {DebugType::Analytics, " Analytics : ", "Analytics"},
        {DebugType::Facebook, " Facebook : ", "Facebook"},
        {DebugType::Activity, "Activity: ", "Activity"},
        {DebugType::Picnic, "Picnic: ", "Picnic"},
        {DebugType::DataTable, "DataTable: ", "DataTable"},
        {DebugType::Battle, "", "Battle"},
        {DebugType::SDK, "", "SDK"},
        {DebugType::Audio, "", "Audio"},
        {DebugType::StableToken, " StableToken : ", "StableToken"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DebugUtils::Prefix(c.type), c.prefix) << c.name;
        EXPECT_EQ(DebugTypeName(c.type), c.name);
    }
    // Pins the numeric values of two categories, so that inserting or reordering enumerators ahead
    // of them does not go unnoticed.
    EXPECT_EQ(static_cast<int>(DebugType::Audio), 39);
    EXPECT_EQ(static_cast<int>(DebugType::Analytics), 23);
}

TEST(DebugUtils, ConsoleLinesCarryPrefixOrName) {
    Console console;
    DebugUtils::Log(DebugType::UserData, "saved");
    DebugUtils::Log(DebugType::Battle, "no prefix");
    DebugUtils::LogError(DebugType::NetWork, "timeout");
    // An ordinary line is the prefix followed by the text, so a category without a prefix leaves
    // the bare text. LogError gives two lines: first an error made from the category name and " :
    // ", then an ordinary line with the usual prefix.
    const std::vector<Line> expected = {
        {Engine::LogLevel::Info, " UserData : saved"},
        {Engine::LogLevel::Info, "no prefix"},
        {Engine::LogLevel::Error, "NetWork : timeout"},
        {Engine::LogLevel::Info, " NetWork : timeout"},
    };
    EXPECT_EQ(console.lines, expected);
}

TEST(DebugUtils, ChannelLinesKeepTheirChannelLevelAndText) {
    struct Case {
        void (*write)(std::string_view, std::string_view);
        const char* channel;
        const char* text;
        Engine::LogLevel level;
    };
    const Case cases[] = {
        {DebugUtils::Info, "Procedure", "Preload: entered", Engine::LogLevel::Info},
        {DebugUtils::Warning, "Setting", "settings file could not be loaded; starting with defaults",
         Engine::LogLevel::Warning},
        {DebugUtils::Error, "NetWork", "version check failed: timeout", Engine::LogLevel::Error},
        {DebugUtils::Info, "", "no channel", Engine::LogLevel::Info},
    };
    for (const Case& c : cases) {
        struct Seen {
            Engine::LogLevel level;
            std::string channel;
            std::string text;
        };
        std::vector<Seen> seen;
        const int token =
            Engine::Log::Subscribe([&seen](Engine::LogLevel level, std::string_view channel, std::string_view text) {
                // Channel and text arrive as views, so they are copied to outlive the callback.
                seen.push_back({level, std::string(channel), std::string(text)});
            });
        c.write(c.channel, c.text);
        // Unsubscribes before the checks, because a failing ASSERT leaves the test at once and
        // would leave behind a callback that refers to the destroyed vector.
        Engine::Log::Unsubscribe(token);
        ASSERT_EQ(seen.size(), 1u) << c.text;
        EXPECT_EQ(seen[0].level, c.level) << c.text;
        EXPECT_EQ(seen[0].channel, c.channel) << c.text;
        EXPECT_EQ(seen[0].text, c.text) << "no category prefix is added";
    }
}

TEST(NativeLogx, ChannelErrorsDuringLogoSceneAreCopiedWithTheirChannel) {
    GameHarness h(LogScenes("LogoScene"));
    DebugUtils::Error("Procedure", "Splash: unsupported resource mode");
    DebugUtils::Warning("Procedure", "a warning stays on the console");
    DebugUtils::Info("Procedure", "so does an ordinary line");
    // An error takes two lines in the file: the text with its channel in brackets, then a line
    // with nothing but the timestamp. The warning and the ordinary line add none.
    const std::vector<std::string> expected = {
        "2026-03-11 04:00:00 [Procedure] Splash: unsupported resource mode",
        "2026-03-11 04:00:00 ",
    };
    EXPECT_EQ(FileLines(h.dataDir() / "logx.txt"), expected);
}

TEST(NativeLogx, ErrorDuringLogoSceneWritesThreeLinesInOrder) {
    GameHarness h(LogScenes("LogoScene"));
    const fs::path file = h.dataDir() / "logx.txt";
    EXPECT_EQ(NativeLogx::FilePath, file.string());
    DebugUtils::LogError(DebugType::NetWork, "m");
    // The error line and its empty companion come first, then the ordinary line that LogError also
    // writes. That last one has two spaces after the time: the separator and the leading space of
    // the NetWork prefix.
    const std::vector<std::string> expected = {
        "2026-03-11 04:00:00 NetWork : m",
        "2026-03-11 04:00:00 ",
        "2026-03-11 04:00:00  NetWork : m",
    };
    EXPECT_EQ(FileLines(file), expected);

    Engine::Log::Error("Http", "GET https://127.0.0.1/x failed");
    Engine::Log::Warning("Http", "a warning is not copied");
    DebugUtils::Log(DebugType::NetWork, "ordinary lines stay on the console");
    const std::vector<std::string> lines = FileLines(file);
    // Three lines from before plus two for the Http error; the warning and the ordinary log call
    // add nothing.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "2026-03-11 04:00:00 [Http] GET https://127.0.0.1/x failed");
}

TEST(NativeLogx, OtherScenesWriteNothing) {
    GameHarness h(LogScenes("Map"));
    DebugUtils::LogError(DebugType::NetWork, "m");
    // The last argument asks for a copy in the file, but the scene decides: in Map the request has
    // no effect and the file is not even created. After the change to LogoScene the same call
    // writes one line, without the empty line that follows an error.
    DebugUtils::Log(DebugType::Init, "local copy asked for", false, true);
    EXPECT_FALSE(fs::exists(h.dataDir() / "logx.txt"));

    Engine::World::Get().LoadScene("LogoScene");
    h.Step();
    DebugUtils::Log(DebugType::Init, "now it counts", false, true);
    EXPECT_EQ(FileLines(h.dataDir() / "logx.txt"),
              std::vector<std::string>{"2026-03-11 04:00:00  Init : now it counts"});
}

TEST(NativeLogx, RotatesPastOneMebibyteAndNeverThrows) {
    GameHarness h(LogScenes("LogoScene"));
    const fs::path file = h.dataDir() / "logx.txt";
    // The file is filled to exactly kRotateBytes, so this pins the limit as inclusive: the next
    // write moves the full file to logx.prev.txt and starts a new one holding only the new line.
    Touch(file, std::string(NativeLogx::kRotateBytes, 'o'));
    NativeLogx::AddLog2Logx("fresh");
    EXPECT_EQ(fs::file_size(h.dataDir() / "logx.prev.txt"), NativeLogx::kRotateBytes);
    EXPECT_EQ(FileLines(file), std::vector<std::string>{"2026-03-11 04:00:00 fresh"});

    Console console;
    // Neither a directory nor an empty path can be opened as a file to write. Each failure must
    // give one console line, and at warning level: errors in LogoScene are copied to the file, so
    // an error here would ask for yet another write.
    EXPECT_NO_THROW(NativeLogx::AddLog2Logx("lost", h.dataDir().string()));
    EXPECT_NO_THROW(NativeLogx::AddLog2Logx("lost", ""));
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0].level, Engine::LogLevel::Warning);
}

TEST(LogManager, HousekeepingDeletesNumberedLogsUpToTheFirstGapAndBacksUpTheSave) {
    Engine::World::RegisterScene("Empty", [] {});
    HarnessOptions o;
    o.bootGame = false;
    o.startScene = "Empty";
    GameHarness h(o);
    const fs::path dir = h.dataDir();
    // Number 3 is left out on purpose. Deletion counts up from 1 and stops at the first missing
    // number, so 1 and 2 go and 4 stays.
    for (const char* name : {"game_logs._1.txt", "game_logs._2.txt", "game_logs._4.txt"}) {
        Touch(dir / name);
    }
    Touch(dir / "TgUserData", "current save");
    Touch(dir / "TgUserData_bak", "old backup");

    // The files have to be in place before this line, because the housekeeping is checked straight
    // after the component is added, with no frame stepped in between.
    LogManager* manager = Engine::GameObject::Create("LogManager")->AddComponent<LogManager>();
    ASSERT_EQ(LogManager::Instance(), manager);

    EXPECT_FALSE(fs::exists(dir / "game_logs._1.txt"));
    EXPECT_FALSE(fs::exists(dir / "game_logs._2.txt"));
    EXPECT_TRUE(fs::exists(dir / "game_logs._4.txt"));
    std::ifstream backup(dir / "TgUserData_bak");
    std::stringstream content;
    content << backup.rdbuf();
    EXPECT_EQ(content.str(), "current save");
    EXPECT_EQ(LogManager::NumberedLogPath("/d/game_logs.txt", 3), "/d/game_logs._3.txt");
}

TEST(DebugUtils, CustomReportsWaitForTheCrashReportKit) {
    std::vector<CrashReport> sent;
    DebugUtils::SetCrashReportSink([&](const CrashReport& r) { sent.push_back(r); });
    Console console;

    DebugUtils::ReportCustomException("bad version");
    EXPECT_TRUE(sent.empty()) << "the kit is not usable";
    ASSERT_GE(console.lines.size(), 1u);
    // The report that could not be sent still reaches the console as an error carrying the
    // category name.
    EXPECT_EQ(console.lines[0], (Line{Engine::LogLevel::Error, "Analytics : bad version"}));

    const DebugUtils::LogMap map = DebugUtils::ConstructLogMap("m", "0.0.1");
    EXPECT_EQ(map, (DebugUtils::LogMap{{"message", "m"}})) << "without a player save only the message";

    // The flag is set by hand to stand for a working kit. With it set but no network the report is
    // dropped and not kept for later, which the single entry in sent confirms at the end.
    SdkManager::firebaseInitSuccess = true;
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    DebugUtils::ReportCustomException("offline");
    EXPECT_TRUE(sent.empty()) << "nothing is queued while offline";
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    DebugUtils::SendLogDataToFirebaseCrashlytics({{"Time", "t"}, {"", "no key"}, {"Empty", ""}, {"message", "m"}},
                                                 "at Board.Drop");
    // Both are static state, and the sink refers to the local vector, so they are put back before
    // the closing checks, which may leave the test early.
    SdkManager::firebaseInitSuccess = false;
    DebugUtils::SetCrashReportSink(nullptr);

    ASSERT_EQ(sent.size(), 1u);
    // Entries with an empty key or an empty value are left out of the custom keys. The log lines
    // are the value under "message" followed by the stack text.
    EXPECT_EQ(sent[0].customKeys, (DebugUtils::LogMap{{"Time", "t"}, {"message", "m"}}));
    EXPECT_EQ(sent[0].logLines, (std::vector<std::string>{"m", "at Board.Drop"}));
    EXPECT_EQ(sent[0].exceptionMessage.rfind("Error: _", 0), 0u);
}
