/*
 * Turns one-line level recipes into board files. Run gathers recipes from its arguments and a plan
 * file, ParseRecipe checks one line, Generate builds the LevelData and ToJson writes it out.
 * Generate fills the grid row by row with colours, drops bubbles that do not hang from the top,
 * swaps plain bubbles for animals and specials, and last derives the goal and, where the recipe
 * gives none, the star scores from what was placed. One Dice is passed through these steps, so a
 * draw added or moved changes the boards that existing recipes give.
 */
#include "LevelGen.h"

#include "board/BoardGrid.h"
#include "frame/Config.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>

namespace Korvani::Plinthra {

namespace {

namespace fs = std::filesystem;

// Special bubbles: the code of one with colour c (ignored by colourless ones) and whether it may sit in row 0.
struct Extra {
    const char* name;
    int colourBase; // colour c gives colourBase + c; 0 for a colourless bubble
    int code;       // the code of a colourless bubble
    bool topRow;
};

// The name doubles as the recipe key. A coloured special adds the bubble's colour to its base, so
// ice on colour 3 is 203 and a chain on colour 3 is 101010003; a colourless one replaces the cell,
// so fireball is 701. The colourless ones are kept out of row 0, from which the board hangs.
constexpr Extra kExtras[] = {
    {"ice", 200, 0, true},
    {"vary", 300, 0, true},
    {"add", 400, 0, true},
    {"dec", 500, 0, true},
    {"chargeskill", 600, 0, true},
    {"mask", 800, 0, true},
    {"maskoff", 900, 0, true},
    {"hide", 1000, 0, true},
    {"colorcloud", 1200, 0, true},
    {"fireball", 0, 701, false},
    {"flashball", 0, 702, false},
    {"iceball", 0, 703, false},
    {"windball", 0, 704, false},
    {"iron", 0, 5001, false},
    {"crystal", 0, 5002, false},
    {"thorn", 0, 5003, false},
    {"death", 0, 5004, false},
    {"cloud", 0, 5005, false},
    {"emptyskill", 0, 5006, false},
    {"gift", 0, 5007, false},
    {"smoke", 0, 6008, false},
    {"switch", 0, 5109, false},
    {"switchclosed", 0, 5209, false},
    {"cannon", 0, 5010, false},
    // Chains and locks share lock group 1: popping a lock frees the chains of its group.
    {"chain", 100000000 + 1000000 + 10000, 0, true},
    {"lock", 200000000 + 1000000 + 10000, 0, true},
};

const Extra* FindExtra(std::string_view name) {
    for (const Extra& e : kExtras) {
        if (name == e.name) {
            return &e;
        }
    }
    return nullptr;
}

// The whole text must be a number: for "12x" stoi reads two of three characters and the result is
// false. Text that is no number or does not fit an int throws and gives false too. `value` may be
// overwritten on failure, so use it after true alone.
bool ParseInt(std::string_view text, int& value) {
    if (text.empty()) {
        return false;
    }
    std::size_t used = 0;
    try {
        value = std::stoi(std::string(text), &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size();
}

// An empty item fails, as in "1,,2", and so does empty text. A comma at the end passes, since
// getline finds no further item after it.
bool ParseList(std::string_view text, std::vector<int>& values) {
    values.clear();
    std::stringstream in{std::string(text)};
    std::string item;
    while (std::getline(in, item, ',')) {
        int v = 0;
        if (!ParseInt(item, v)) {
            return false;
        }
        values.push_back(v);
    }
    return !values.empty();
}

// A small deterministic source: the same recipe gives the same level on every standard library.
class Dice {
public:
    explicit Dice(unsigned seed) : m_rng(seed) {}
    // Uses the generator's raw output, which the standard fixes, because the standard
    // distributions may differ between libraries. For n of 1 or less nothing is drawn and the
    // sequence does not move on.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    // Runs from 0 to 0.999999 and stays below 1, so a cluster of 1 passes `Unit() < cluster` every
    // time and a cluster of 0 not once.
    double Unit() { return static_cast<double>(m_rng() % 1000000u) / 1000000.0; }

private:
    std::mt19937 m_rng;
};

using Grid = std::vector<std::vector<int>>; // [row][col], 0 empty

float CellX(int row, int col) {
    return static_cast<float>(col) + (BoardGrid::IsWideRow(row) ? 0.0f : 0.5f);
}

bool InShape(const LevelRecipe& r, int row, int col, Dice& dice) {
    const float x = CellX(row, col);
    // At least 1, so that a board of one row does not divide by zero in the pyramid.
    const float last = static_cast<float>(std::max(1, r.rows - 1));
    if (r.shape == "holes") {
        // The top two rows stay full and return before the dice are rolled; below them about 18
        // cells in 100 are left empty.
        return row < 2 || dice.Unit() >= 0.18;
    }
    if (r.shape == "pyramid") {
        // The half width shrinks from 6 in the top row to 2.5 in the last, around the centre 5.5.
        // With 11 rows, row 5 has 6 - 3.5 * 5 / 10 = 4.25 and keeps x from 1.25 to 9.75.
        const float half = 6.0f - 3.5f * static_cast<float>(row) / last;
        return std::fabs(x - 5.5f) <= half;
    }
    if (r.shape == "pillars") {
        // Below the solid upper third, of two rows or more, strips three cells wide alternate: x
        // from 0 up to 3 and from 6 up to 9 is kept, the strips between are empty.
        return row < std::max(2, r.rows / 3) || static_cast<int>(x / 3.0f) % 2 == 0;
    }
    if (r.shape == "zigzag") {
        // The sine moves the lower edge between the last row and four rows above it; at x 0 it is
        // two rows above.
        const float depth = last - 2.0f * (1.0f + std::sin(x * 0.9f));
        return static_cast<float>(row) <= depth;
    }
    return true;
}

// Only bubbles that hang from the top by a chain of neighbours stay; the rest would fall at the first shot.
void KeepConnected(Grid& grid) {
    const int rows = static_cast<int>(grid.size());
    std::vector<std::vector<bool>> seen(grid.size(), std::vector<bool>(Config::GAME_MAX_COL, false));
    std::vector<GridPos> queue;
    for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
        if (rows > 0 && grid[0][c] != 0) {
            seen[0][c] = true;
            queue.push_back({0, c});
        }
    }
    // Indexed and not a range loop, because push_back inside it can move the queue's storage.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (const Neighbour n : kAllNeighbours) {
            const GridPos p = BoardGrid::NeighbourOf(queue[i].row, queue[i].col, n);
            if (p.row >= 0 && p.row < rows && BoardGrid::IsPlayable(p.row, p.col) && grid[p.row][p.col] != 0 &&
                !seen[p.row][p.col]) {
                seen[p.row][p.col] = true;
                queue.push_back(p);
            }
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            if (!seen[r][c]) {
                grid[r][c] = 0;
            }
        }
    }
}

int NeighbourColour(const Grid& grid, int row, int col, Dice& dice) {
    std::vector<int> near;
    // Cells are filled row by row from the left, so these three are the neighbours that can
    // already hold a colour. A colour found twice stands in `near` twice and is picked twice as
    // often. A result of 0 means no coloured neighbour.
    for (const Neighbour n : {Neighbour::Left, Neighbour::LeftUp, Neighbour::RightUp}) {
        const GridPos p = BoardGrid::NeighbourOf(row, col, n);
        if (p.row >= 0 && BoardGrid::IsPlayable(p.row, p.col) && grid[p.row][p.col] > 0) {
            near.push_back(grid[p.row][p.col]);
        }
    }
    return near.empty() ? 0 : near[static_cast<std::size_t>(dice.Below(static_cast<int>(near.size())))];
}

// Same-colour patches of the cells placed so far, as sets with their sizes.
class Patches {
public:
    // A cell's index is row * 12 + column, so row 2, column 5 is 29. Every cell starts as its own
    // patch of size 1. m_size takes its length from m_parent, which therefore has to stay declared
    // before it.
    explicit Patches(int rows) : m_parent(static_cast<std::size_t>(rows) * 12), m_size(m_parent.size(), 1) {
        for (std::size_t i = 0; i < m_parent.size(); ++i) {
            m_parent[i] = static_cast<int>(i);
        }
    }
    // Size of the patch a bubble of `colour` at (row, col) would make with its placed neighbours.
    int Joined(const Grid& grid, int row, int col, int colour) {
        std::vector<int> roots;
        int size = 1;
        for (const Neighbour n : kAllNeighbours) {
            const GridPos p = BoardGrid::NeighbourOf(row, col, n);
            if (p.row < 0 || p.row >= static_cast<int>(grid.size()) || !BoardGrid::IsPlayable(p.row, p.col) ||
                grid[p.row][p.col] != colour) {
                continue;
            }
            const int root = Find(p.row * 12 + p.col);
            // Two neighbours may belong to one patch, which must count once: touching a patch of 3
            // on two sides gives 4, not 7.
            if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
                roots.push_back(root);
                size += m_size[static_cast<std::size_t>(root)];
            }
        }
        return size;
    }
    // Call this after the cell's colour is in the grid, as the colour compared with the neighbours
    // is read from there.
    void Place(const Grid& grid, int row, int col) {
        for (const Neighbour n : kAllNeighbours) {
            const GridPos p = BoardGrid::NeighbourOf(row, col, n);
            if (p.row >= 0 && p.row < static_cast<int>(grid.size()) && BoardGrid::IsPlayable(p.row, p.col) &&
                grid[p.row][p.col] == grid[row][col]) {
                Union(row * 12 + col, p.row * 12 + p.col);
            }
        }
    }

private:
    int Find(int i) {
        while (m_parent[static_cast<std::size_t>(i)] != i) {
            i = m_parent[static_cast<std::size_t>(i)] =
                m_parent[static_cast<std::size_t>(m_parent[static_cast<std::size_t>(i)])];
        }
        return i;
    }
    void Union(int a, int b) {
        a = Find(a);
        b = Find(b);
        // Joining a patch with itself would double its size. After a join the size is right at the
        // new root alone, which is why Joined reads it through Find.
        if (a != b) {
            m_parent[static_cast<std::size_t>(b)] = a;
            m_size[static_cast<std::size_t>(a)] += m_size[static_cast<std::size_t>(b)];
        }
    }
    std::vector<int> m_parent;
    std::vector<int> m_size;
};

// Cells holding a plain bubble, from `firstRow` down.
std::vector<GridPos> PlainCells(const Grid& grid, int firstRow) {
    std::vector<GridPos> cells;
    for (int r = firstRow; r < static_cast<int>(grid.size()); ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            // Codes 1 to 5 are the plain colours. The codes from the table of specials lie above
            // 200, so a cell turned into one is not offered again.
            if (grid[r][c] >= 1 && grid[r][c] <= 5) {
                cells.push_back({r, c});
            }
        }
    }
    return cells;
}

// The chosen cell leaves the list, so it is not drawn twice. Running out gives nullopt, and a
// recipe that asks for more than fits quietly gets fewer.
std::optional<GridPos> TakeCell(std::vector<GridPos>& cells, Dice& dice) {
    if (cells.empty()) {
        return std::nullopt;
    }
    const auto i = static_cast<std::size_t>(dice.Below(static_cast<int>(cells.size())));
    const GridPos p = cells[i];
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
    return p;
}

void AppendList(std::ostream& out, const std::vector<int>& values) {
    out << "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i == 0 ? "" : ", ") << values[i];
    }
    out << "]";
}

} // namespace

std::vector<std::string> LevelGen::ExtraNames() {
    std::vector<std::string> names;
    for (const Extra& e : kExtras) {
        names.emplace_back(e.name);
    }
    return names;
}

std::optional<LevelRecipe> LevelGen::ParseRecipe(std::string_view line, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<LevelRecipe> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    LevelRecipe r;
    std::stringstream in{std::string(line)};
    std::string word;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            return fail("\"" + word + "\" is not key=value");
        }
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        int n = 0;
        bool ok = true;
        if (key == "goal") {
            ok = value == "Pet" || value == "Star";
            r.goal = value;
        } else if (key == "shape") {
            ok = value == "full" || value == "holes" || value == "pyramid" || value == "pillars" || value == "zigzag";
            r.shape = value;
        } else if (key == "nest") {
            ok = value == "low" || value == "mid" || value == "high";
            r.nest = value;
        } else if (key == "cluster") {
            try {
                r.cluster = std::stod(value);
            } catch (const std::exception&) {
                ok = false;
            }
            ok = ok && r.cluster >= 0.0 && r.cluster <= 1.0;
        } else if (key == "skills" || key == "charge" || key == "order" || key == "stars") {
            std::vector<int> list;
            ok = ParseList(value, list);
            if (key == "skills") {
                // Generate uses k - 1 as an index into four skill slots, so numbers outside 1 to 4
                // must stop here.
                ok = ok && std::all_of(list.begin(), list.end(), [](int k) { return k >= 1 && k <= 4; });
                r.skills = list;
            } else if (key == "charge") {
                ok = ok && list.size() == 4;
                r.charge = list;
            } else if (key == "order") {
                r.order = list;
            } else {
                ok = ok && list.size() == 3;
                r.stars = list;
            }
        } else if (!ParseInt(value, n)) {
            // The keys below take whole numbers. An unknown key gets this far too, so "foo=bar" is
            // reported as a bad value and "foo=3" as an unknown key.
            ok = false;
        } else if (key == "level") {
            r.level = n;
            ok = n >= 1;
        } else if (key == "rows") {
            r.rows = n;
            ok = n >= 1 && n <= Config::MAX_ROW;
        } else if (key == "colors") {
            r.colors = n;
            ok = n >= 1 && n <= Config::BUBBLE_COLOR;
        } else if (key == "shots") {
            r.shots = n;
            ok = n >= 1;
        } else if (key == "goalnum") {
            r.goalNum = n;
            ok = n >= 1;
        } else if (key == "animals") {
            r.animals = n;
            ok = n >= 0;
        } else if (key == "patch") {
            r.patch = n;
            ok = n >= 1;
        } else if (key == "seed") {
            r.seed = static_cast<unsigned>(n);
        } else if (FindExtra(key) != nullptr) {
            r.extras[key] = n;
            ok = n >= 0;
        } else {
            return fail("unknown key \"" + key + "\"");
        }
        if (!ok) {
            return fail("bad value in \"" + word + "\"");
        }
    }
    if (r.level < 1) {
        return fail("the recipe names no level");
    }
    if (r.goal == "Pet" && r.animals < 1) {
        return fail("a Pet level needs animals=N with N of 1 or more");
    }
    return r;
}

LevelData LevelGen::Generate(const LevelRecipe& recipe) {
    // The level number goes into the seed, so levels that share a seed still differ: seed 1 gives
    // 7921 for level 2 and 7922 for level 3. Unsigned overflow just wraps.
    Dice dice(recipe.seed * 7919u + static_cast<unsigned>(recipe.level));
    Grid grid(static_cast<std::size_t>(recipe.rows), std::vector<int>(Config::GAME_MAX_COL, 0));
    // Colours come in small patches of at most `patch` bubbles, and no colour runs away with the board: a
    // fresh colour is one of the least used so far that does not touch its own colour.
    Patches patches(recipe.rows);
    std::vector<int> used(static_cast<std::size_t>(recipe.colors) + 1, 0);
    for (int r = 0; r < recipe.rows; ++r) {
        for (int c = 0; c < BoardGrid::GetColNum(r); ++c) {
            if (!InShape(recipe, r, c, dice)) {
                continue;
            }
            const int fewest = *std::min_element(used.begin() + 1, used.end());
            // 0 means undecided from here on. The cluster chance copies a neighbour's colour, and
            // the next check takes it back when the patch would exceed the limit.
            int colour = dice.Unit() < recipe.cluster ? NeighbourColour(grid, r, c, dice) : 0;
            if (colour > 0 && patches.Joined(grid, r, c, colour) > recipe.patch) {
                colour = 0;
            }
            for (int tries = 0; colour == 0 && tries < 64; ++tries) {
                const int pick = 1 + dice.Below(recipe.colors);
                // For 32 tries a colour must be within one of the least used: with counts 5, 3 and
                // 4, colours 2 and 3 qualify. The later 32 accept a colour however often it was
                // used. In both halves it must not touch its own colour.
                const bool rare = used[static_cast<std::size_t>(pick)] <= fewest + 1 || tries >= 32;
                colour = rare && patches.Joined(grid, r, c, pick) == 1 ? pick : 0;
            }
            // When the tries bring nothing, the first colour that keeps within the patch limit is
            // taken, even if it touches its own.
            for (int pick = 1; colour == 0 && pick <= recipe.colors; ++pick) {
                colour = patches.Joined(grid, r, c, pick) <= recipe.patch ? pick : 0;
            }
            // If no colour fits, the limit gives way so that the cell is still filled.
            colour = colour > 0 ? colour : 1 + dice.Below(recipe.colors);
            grid[r][c] = colour;
            patches.Place(grid, r, c);
            ++used[static_cast<std::size_t>(colour)];
        }
    }
    // Has to come before animals and specials are handed out, or some could land on bubbles that
    // are then removed and the count of animals would be wrong.
    KeepConnected(grid);

    // Animals low on the board fall with the first bubbles cleared above them; higher up they take digging.
    const int nestTop = recipe.nest == "high" ? 1 : recipe.nest == "mid" ? recipe.rows / 3 : recipe.rows / 2;
    // The lower end is exclusive. For 12 rows, high covers rows 1 to 5, mid 4 to 7 and low 6 to
    // 11.
    const int nestBottom = recipe.nest == "high"  ? recipe.rows / 2
                           : recipe.nest == "mid" ? recipe.rows * 2 / 3
                                                  : recipe.rows;
    std::vector<GridPos> deep;
    // Starts at row 1 or lower, so that no animal sits in the top row, except on a board of one
    // row.
    for (const GridPos& p : PlainCells(grid, std::min(recipe.rows - 1, std::max(1, nestTop)))) {
        if (p.row <= std::max(nestTop, nestBottom - 1)) {
            deep.push_back(p);
        }
    }
    int animals = 0;
    for (int i = 0; i < recipe.animals; ++i) {
        if (auto p = TakeCell(deep, dice)) {
            // Keeps the colour: colour 1 becomes ANIMAL_BUBBLE_START itself and colour 3 that
            // value plus 2.
            grid[p->row][p->col] += Config::ANIMAL_BUBBLE_START - 1;
            ++animals;
        }
    }
    for (const auto& [name, count] : recipe.extras) {
        // Not null for a parsed recipe; a recipe filled in by hand has to keep to the names in
        // ExtraNames.
        const Extra* extra = FindExtra(name);
        std::vector<GridPos> cells = PlainCells(grid, extra->topRow ? 0 : 1);
        for (int i = 0; i < count; ++i) {
            if (auto p = TakeCell(cells, dice)) {
                int& cell = grid[p->row][p->col];
                cell = extra->colourBase > 0 ? extra->colourBase + cell : extra->code;
            }
        }
    }

    LevelData level;
    level.Level = recipe.level;
    level.GameMode = recipe.goal;
    level.BallNum = recipe.shots;
    level.ColorNum = recipe.colors;
    level.TotalRow = recipe.rows;
    level.Skill = {0, 0, 0, 0};
    for (const int k : recipe.skills) {
        level.Skill[static_cast<std::size_t>(k - 1)] = 1;
    }
    level.SkillChargeNum = recipe.charge;
    level.BubbleOrder = recipe.order;
    int bubbles = 0;
    int top = 0;
    for (int r = 0; r < recipe.rows; ++r) {
        for (int c = 0; c < BoardGrid::GetColNum(r); ++c) {
            // Rows are stored end to end without padding, each with its own GetColNum cells, which
            // is how ToJson cuts them up again.
            level.BubbleMap.push_back(grid[r][c]);
            bubbles += grid[r][c] != 0 ? 1 : 0;
            top += r == 0 && grid[r][c] != 0 ? 1 : 0;
        }
    }
    if (recipe.goal == "Pet") {
        // Limited to the animals that found a place, which can be fewer than the recipe asked for;
        // a larger goal could not be reached.
        level.GoalNum = recipe.goalNum > 0 ? std::min(recipe.goalNum, animals) : animals;
    } else {
        // Three fifths of the top row rounded up, at least 1: with 11 bubbles, (33 + 4) / 5 = 7.
        level.GoalNum = recipe.goalNum > 0 ? std::min(recipe.goalNum, top) : std::max(1, (top * 3 + 4) / 5);
    }
    if (recipe.stars.size() == 3) {
        level.Star1Score = recipe.stars[0];
        level.Star2Score = recipe.stars[1];
        level.Star3Score = recipe.stars[2];
    } else {
        // A first guess; the solver sets the real thresholds from its scores.
        const int base = 10 * bubbles + Config::AnimalBubbleScore * animals +
                         (recipe.goal == "Star" ? Config::StarBubbleScore * level.GoalNum : 0);
        // The thresholds are 1, 1.8 and 2.6 times the base in whole numbers: 1000 gives 1000, 1800
        // and 2600.
        level.Star1Score = base;
        level.Star2Score = base * 9 / 5;
        level.Star3Score = base * 13 / 5;
    }
    return level;
}

std::string LevelGen::ToJson(const LevelData& level) {
    std::ostringstream out;
    out << "{\n";
    out << "  \"Level\": " << level.Level << ",\n";
    out << "  \"GameMode\": \"" << level.GameMode << "\",\n";
    out << "  \"BallNum\": " << level.BallNum << ",\n";
    out << "  \"GoalNum\": " << level.GoalNum << ",\n";
    out << "  \"ColorNum\": " << level.ColorNum << ",\n";
    out << "  \"Star1Score\": " << level.Star1Score << ",\n";
    out << "  \"Star2Score\": " << level.Star2Score << ",\n";
    out << "  \"Star3Score\": " << level.Star3Score << ",\n";
    out << "  \"TotalRow\": " << level.TotalRow << ",\n";
    out << "  \"Skill\": ";
    AppendList(out, level.Skill);
    out << ",\n  \"SkillChargeNum\": ";
    AppendList(out, level.SkillChargeNum);
    out << ",\n  \"BubbleMap\": [";
    std::size_t at = 0;
    // `at` runs through the flat map while r and c decide the line breaks, so a map that ends
    // inside a row still comes out whole.
    for (int r = 0; at < level.BubbleMap.size(); ++r) {
        out << (r == 0 ? "\n    " : ",\n    ");
        const int width = BoardGrid::GetColNum(r);
        for (int c = 0; c < width && at < level.BubbleMap.size(); ++c, ++at) {
            out << (c == 0 ? "" : ", ") << level.BubbleMap[at];
        }
    }
    out << (level.BubbleMap.empty() ? "]" : "\n  ]") << ",\n  \"BubbleOrder\": ";
    AppendList(out, level.BubbleOrder);
    out << "\n}\n";
    return out.str();
}

// Returns 0 when no recipe failed, 1 when some did and 2 when the arguments or the plan cannot be
// used. Recipes given as arguments are handled before those of the plan.
int LevelGen::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    fs::path plan;
    fs::path folder = ".";
    int first = 1;
    int last = std::numeric_limits<int>::max();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--plan" && hasValue) {
            plan = args[++i];
        } else if (a == "--out" && hasValue) {
            folder = args[++i];
        } else if (a == "--only" && hasValue) {
            const std::string range = args[++i];
            const auto dash = range.find('-');
            // A single number is read into both ends, so "7" means 7 to 7, while "3-9" is split at
            // the dash.
            const bool ok = dash == std::string::npos
                                ? ParseInt(range, first) && ParseInt(range, last)
                                : ParseInt(range.substr(0, dash), first) && ParseInt(range.substr(dash + 1), last);
            if (!ok) {
                err << "--only wants N or A-B\n";
                return 2;
            }
        } else if (a.starts_with("--")) {
            err << "usage: levelgen [--plan FILE] [--out FOLDER] [--only A-B] [\"recipe\"...]\n";
            return 2;
        } else {
            lines.push_back(a);
        }
    }
    if (!plan.empty()) {
        std::ifstream in(plan);
        if (!in) {
            err << plan.string() << ": cannot be read\n";
            return 2;
        }
        std::string line;
        while (std::getline(in, line)) {
            line = line.substr(0, line.find('#'));
            if (line.find_first_not_of(" \t\r") != std::string::npos) {
                lines.push_back(line);
            }
        }
    }
    if (lines.empty()) {
        err << "usage: levelgen [--plan FILE] [--out FOLDER] [--only A-B] [\"recipe\"...]\n"
            << "recipe keys: level goal rows colors shots goalnum animals nest shape cluster patch seed skills charge "
               "order stars, and a count for any of:";
        for (const std::string& name : ExtraNames()) {
            err << " " << name;
        }
        err << "\n";
        return 2;
    }
    int written = 0;
    int failed = 0;
    for (const std::string& line : lines) {
        std::string error;
        auto recipe = ParseRecipe(line, &error);
        if (!recipe) {
            err << "\"" << line << "\": " << error << "\n";
            ++failed;
            continue;
        }
        // Checked after parsing, so a broken line is reported whatever level it names. A level
        // outside the range counts neither as written nor as failed.
        if (recipe->level < first || recipe->level > last) {
            continue;
        }
        const fs::path file = folder / ("Level_" + std::to_string(recipe->level) + ".json");
        std::ofstream file_out(file, std::ios::binary | std::ios::trunc);
        file_out << ToJson(Generate(*recipe));
        // Catches a failed open as well, since output to a stream that did not open leaves it in
        // the failed state.
        if (!file_out) {
            err << file.string() << ": cannot be written\n";
            ++failed;
            continue;
        }
        ++written;
    }
    out << written << " level files written\n";
    return failed == 0 ? 0 : 1;
}

} // namespace Korvani::Plinthra
