// Makes level files from a one-line recipe ("level=12 goal=Pet rows=8 colors=3 shots=26 animals=3 seed=4"),
// so a designer can write and revise levels quickly; the files it writes are the plain JSON the game reads.
#pragma once

#include "board/LevelData.h"

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {

struct LevelRecipe {
    int level = 0;
    std::string goal = "Pet"; // "Pet" or "Star"
    int rows = 6;
    int colors = 3;
    int shots = 25;
    int goalNum = 0; // 0: every animal of a Pet level, 60 % of the top row of a Star level
    int animals = 0;
    std::string nest = "low";   // where the animals sit: low (bottom half), mid (middle third), high (upper half)
    std::string shape = "full"; // full, holes, pyramid, pillars, zigzag
    double cluster = 0.5;       // chance that a cell repeats a neighbour's colour
    int patch = 3;              // most bubbles of one colour that touch each other on the new board
    unsigned seed = 1;
    std::vector<int> skills; // 1 fire, 2 flash, 3 ice, 4 wind
    std::vector<int> charge{10, 12, 14, 16};
    std::vector<int> order;            // the shooter's first bubbles; empty: random
    std::vector<int> stars;            // three thresholds; empty: a first guess from the board
    std::map<std::string, int> extras; // special bubble name -> how many
};

class LevelGen {
public:
    // The recipe of one line of "key=value" words; nullopt with `error` set for an unknown key or a bad value.
    [[nodiscard]] static std::optional<LevelRecipe> ParseRecipe(std::string_view line, std::string* error = nullptr);
    // The special bubble names a recipe may use.
    [[nodiscard]] static std::vector<std::string> ExtraNames();
    // The level the recipe describes; the same recipe always gives the same level.
    [[nodiscard]] static LevelData Generate(const LevelRecipe& recipe);
    // The level as the shipped files write it: one key per line, one board row per line.
    [[nodiscard]] static std::string ToJson(const LevelData& level);

    // The command line: recipes from a plan file (--plan FILE, one per line, '#' starts a comment) or given
    // as arguments, written as Level_N.json into --out (default "."); --only A-B limits the plan to those
    // levels. Exit code 0 when all were written, 1 on a bad recipe or an unwritable file, 2 for bad usage.
    [[nodiscard]] static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace Korvani::Plinthra
