// The player tool on the real game: it plays the first levels in order through their dialogs, carries on
// from a save it finds, retries a lost level, names what is on top when no tap gets on, and refuses a bad
// command line.
#include "GamePlayer.h"

#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
namespace fs = std::filesystem;

void ExpectWonInOrder(const PlayReport& report, int first, int last) {
    ASSERT_TRUE(report.deadEnd.empty()) << report.deadEnd;
    EXPECT_TRUE(report.stopped.empty()) << report.stopped;
    ASSERT_FALSE(report.plays.empty());
    EXPECT_EQ(report.plays.front().level, first);
    EXPECT_EQ(report.plays.back().level, last);
    EXPECT_TRUE(report.plays.back().won);
    int before = first;
    for (const LevelPlay& p : report.plays) {
        EXPECT_GE(p.level, before) << "levels come in the map's order";
        EXPECT_LE(p.level, before + 1) << "no level is passed over";
        before = p.level;
        EXPECT_GT(p.shots, 0) << "level " << p.level;
        EXPECT_GT(p.gameSeconds, 0.0) << "level " << p.level;
        if (p.won) {
            EXPECT_GE(p.stars, 1) << "level " << p.level;
            EXPECT_LE(p.stars, 3) << "level " << p.level;
        }
    }
}

TEST(GamePlayer, PlaysTheFirstLevelsInOrderThroughTheirDialogs) {
    PlayerOptions options;
    options.levels = 3;
    std::ostringstream log;
    ExpectWonInOrder(GamePlayer::Play(options, log), 1, 3);
}

TEST(GamePlayer, CarriesOnFromTheLevelTheSaveStandsOn) {
    const fs::path dir = ::Plinthra::Test::GameHarness::MakeTempDir("plinthra-player");
    PlayerOptions options;
    options.dataDir = dir / "data";
    options.levels = 2;
    std::ostringstream log;
    ExpectWonInOrder(GamePlayer::Play(options, log), 1, 2);
    options.levels = 1;
    ExpectWonInOrder(GamePlayer::Play(options, log), 3, 3);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// The greedy aim loses some of the first levels: a loss goes through the fail and retry dialogs back into the
// same level, or, after the last try, back to the map where play stops.
TEST(GamePlayer, ALostLevelIsRetriedThenGivenUp) {
    PlayerOptions options;
    options.levels = 30;
    options.tries = 2;
    std::ostringstream log;
    const PlayReport report = GamePlayer::Play(options, log);
    ASSERT_TRUE(report.deadEnd.empty()) << report.deadEnd;
    int lost = 0;
    for (std::size_t i = 0; i < report.plays.size(); ++i) {
        const LevelPlay& p = report.plays[i];
        if (p.won) {
            continue;
        }
        ++lost;
        EXPECT_EQ(p.stars, 0) << "level " << p.level;
        if (i + 1 < report.plays.size()) {
            EXPECT_EQ(report.plays[i + 1].level, p.level) << "a lost level is played again";
        } else {
            EXPECT_NE(report.stopped.find("level " + std::to_string(p.level) + " not won in 2 tries"),
                      std::string::npos)
                << report.stopped;
        }
    }
    EXPECT_GT(lost, 0) << "no level of the first 30 was lost";
}

TEST(GamePlayer, ADeadEndNamesWhatIsShown) {
    PlayerOptions options;
    // Shorter than the login screen takes to come up and fade in.
    options.stuckSeconds = 0.2f;
    std::ostringstream log;
    const PlayReport report = GamePlayer::Play(options, log);
    EXPECT_NE(report.deadEnd.find("shown: "), std::string::npos) << report.deadEnd;
    std::ostringstream out;
    GamePlayer::Print(report, out);
    EXPECT_NE(out.str().find("dead end: " + report.deadEnd), std::string::npos) << out.str();
}

TEST(GamePlayer, ABadCommandLineExitsTwo) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"--levels", "0"}, 2},   {{"--levels", "many"}, 2}, {{"--tries", "0"}, 2},
        {{"--colour", "red"}, 2}, {{"--help"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"plinthra_player"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words) {
            argv.push_back(w.data());
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(GamePlayer::Run(static_cast<int>(argv.size()), argv.data(), out, err), c.code) << words[1];
        EXPECT_EQ(out.str().find("level  result"), std::string::npos) << words[1] << ": nothing is played";
    }
}

} // namespace
} // namespace Korvani::Plinthra
