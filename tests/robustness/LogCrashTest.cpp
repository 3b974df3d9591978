// The local log file "logx.txt": a writer killed at random moments, many times, never damages a line it
// had finished writing, and the line a kill cut short never swallows the next one.
#include "KillLoop.h"

#include "frame/NativeLogx.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

// "entry RUN:I N" and N copies of one letter: a line that lost or gained bytes no longer adds up.
std::string Entry(int run, int i) {
    const int length = 20 + (i * 37) % 700;
    return "entry " + std::to_string(run) + ":" + std::to_string(i) + " " + std::to_string(length) + " " +
           std::string(static_cast<std::size_t>(length), static_cast<char>('A' + i % 26));
}

// One line of the log as read back: whole, the start of the line a kill interrupted, or damaged.
struct LogLines {
    std::set<std::pair<int, int>> whole; // (run, i) of every whole line
    std::vector<std::string> damaged;
};

// Reads the previous copy and the file, in the order they were written. A line that is not whole must be
// the start of one of the lines a kill interrupted (`interrupted`), cut short and closed by the next write.
void ReadLines(const fs::path& file, const std::set<std::string>& interrupted, LogLines& out) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        const std::string line = all.substr(start, end - start);
        start = end + 1;
        int run = -1;
        int i = -1;
        char colon = 0;
        const std::size_t at = line.find(" entry ");
        const std::string entry = at == std::string::npos ? std::string() : line.substr(at + 1);
        std::istringstream(entry.substr(std::min<std::size_t>(6, entry.size()))) >> run >> colon >> i;
        if (at != std::string::npos && colon == ':' && i >= 0 && Entry(run, i) == entry) {
            out.whole.emplace(run, i);
            continue;
        }
        // Shorter than a time stamp and " entry ": cut before the entry began.
        const bool cutInStamp = at == std::string::npos && line.size() < 26;
        bool cutInEntry = false;
        for (const std::string& cut : interrupted) {
            cutInEntry = cutInEntry || (!entry.empty() && entry.size() < cut.size() && cut.starts_with(entry));
        }
        if (!cutInStamp && !cutInEntry) {
            out.damaged.push_back(line.substr(0, 60) + " ... " + line.substr(line.size() > 120 ? line.size() - 60 : 0) +
                                  " (" + std::to_string(line.size()) + " bytes)");
        }
    }
}

TEST(LogCrash, AWriterKilledAtAnyMomentNeverDamagesAFinishedLine) {
    Engine::World::RegisterScene(NativeLogx::LoginSenceName, [] {});
    HarnessOptions options;
    options.bootGame = false;
    options.startScene = NativeLogx::LoginSenceName;
    GameHarness h(options);
    ASSERT_EQ(Engine::World::Get().activeSceneName(), NativeLogx::LoginSenceName);
    const fs::path file = h.dataDir() / NativeLogx::kFileName;
    const fs::path previous = h.dataDir() / NativeLogx::kPreviousFileName;

    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    std::set<std::string> interrupted;
    for (int run = 0; run < 60; ++run) {
        const std::string path = file.string();
        const int finished = Plinthra::Test::KillMidLoop(
            [run, &path](int i) {
                NativeLogx::AddLog2Logx(Entry(run, i), path);
                return true;
            },
            0, delayMicros(random));
        ASSERT_GT(finished, 0) << "run " << run;

        interrupted.insert(Entry(run, finished));

        LogLines lines;
        ReadLines(previous, interrupted, lines);
        ReadLines(file, interrupted, lines);
        ASSERT_TRUE(lines.damaged.empty())
            << "run " << run << ": " << lines.damaged.size() << " damaged lines, the first: " << lines.damaged.front();
        for (int i = 0; i < finished; ++i) {
            ASSERT_TRUE(lines.whole.contains({run, i})) << "run " << run << " lost line " << i << " of " << finished;
        }
    }
}

// The file as a kill in the middle of a write leaves it: the next line still starts on its own.
TEST(LogCrash, ALineCutShortByACrashDoesNotSwallowTheNext) {
    Engine::World::RegisterScene(NativeLogx::LoginSenceName, [] {});
    HarnessOptions options;
    options.bootGame = false;
    options.startScene = NativeLogx::LoginSenceName;
    GameHarness h(options);
    const fs::path file = h.dataDir() / NativeLogx::kFileName;
    const std::string cut = "2026-12-27 10:00:00 " + Entry(0, 5).substr(0, 17);
    std::ofstream(file, std::ios::binary) << "2026-12-27 10:00:00 " << Entry(0, 4) << '\n' << cut;

    NativeLogx::AddLog2Logx(Entry(1, 0), file.string());

    LogLines lines;
    ReadLines(file, {Entry(0, 5)}, lines);
    EXPECT_TRUE(lines.damaged.empty()) << lines.damaged.front();
    EXPECT_EQ(lines.whole, (std::set<std::pair<int, int>>{{0, 4}, {1, 0}}));
}

} // namespace
