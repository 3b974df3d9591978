// Plays the real game headless from launch as a player would, through real taps and drags only: Play on the
// login screen, the map's level button, the entry dialog, aimed shots, the dialogs at a level's end and every
// notice or tutorial on the way. Reports each level played; a form no tap closes is a dead end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Korvani::Plinthra {

struct PlayerOptions {
    int levels = 15;               // levels to win, from the one the save stands on
    std::filesystem::path dataDir; // empty: a fresh folder, removed afterwards
    std::uint64_t seed = 1;        // the game's random source (colour bags, rewards)
    int tries = 3;                 // attempts at one level before the player gives up
    float stuckSeconds = 120.0f;   // game time one form may stay on top before it counts as a dead end
    bool verbose = false;          // the game's log on the console, and each form as it comes on top
};

// One attempt at a level.
struct LevelPlay {
    int level = 0;
    bool won = false;
    int shots = 0;
    int stars = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

struct PlayReport {
    std::vector<LevelPlay> plays;
    std::string stopped; // why play ended before the last level was won; empty when it was
    std::string deadEnd; // what no tap could get past, with the forms shown; empty when none
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

class GamePlayer {
public:
    // Boots the game and plays until the levels are won, the player gives up, or a dead end.
    [[nodiscard]] static PlayReport Play(const PlayerOptions& options, std::ostream& log);
    // The table of plays and a closing line.
    static void Print(const PlayReport& report, std::ostream& out);
    // plinthra_player [--levels N] [--data-dir DIR] [--seed S] [--tries N] [--verbose]: 0 when play ended
    // without a dead end (lost levels included), 1 on a dead end, 2 for bad usage.
    [[nodiscard]] static int Run(int argc, char** argv, std::ostream& out, std::ostream& err);
};

} // namespace Korvani::Plinthra
