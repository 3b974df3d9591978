/*
 * Plays level files on a running game board with an automatic player and reports how often, and in
 * how many shots, they are won. For a turn, the board is copied into a plain view, the cells a
 * shot can get to are found by geometry, the landings are scored without touching the board, and
 * one of the best is played for real. The runs share a single board that is restarted in place, so
 * the order of reset, seeding, loading and restart matters. The command line loops over a range of
 * levels, and can write star thresholds taken from the winning scores back into the files.
 */
#include "LevelSolver.h"

#include "board/Bubble.h"
#include "board/BubbleTypes.h"
#include "board/GameLogic.h"
#include "board/GameTargetType.h"
#include "forms/MaskForm.h"
#include "frame/Config.h"
#include "frame/Global.h"
#include "platform/core/Random.h"
#include "support/BoardHarness.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <random>
#include <regex>
#include <sstream>

namespace Korvani::Plinthra {

namespace {

namespace fs = std::filesystem;
namespace BT = BubbleTypes;

constexpr int kCols = Config::GAME_MAX_COL;
// The launcher stands this many cell diameters below the lowest row of bubbles.
constexpr float kLauncherDrop = 6.0f;
// A line passing closer than this to a bubble centre (in diameters) is blocked by it.
constexpr float kClearance = 0.8f;

// A position in cell diameters: x is 0 at the first column of a wide row, and y is 0 at the top
// row and falls below zero further down.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// A row that is not wide is shifted right by half a cell, so its column 3 sits at x = 3.5. With a
// row height of 0.9, row 2 lies at y = -1.8.
Point CentreOf(const BoardView& b, int row, int col) {
    return {static_cast<float>(col) + (BoardGrid::IsWideRow(row) ? 0.0f : 0.5f),
            -b.rowHeight * static_cast<float>(row)};
}

// Projects p onto the line through a and b, then clamps the foot of the perpendicular to the
// segment, so a point beyond an end is measured to that end.
float DistanceToSegment(Point p, Point a, Point b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len = dx * dx + dy * dy;
    // `len` is the squared length, which is what the projection divides by. When both ends
    // coincide t stays 0 and the result is the plain distance to a.
    float t = len > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x;
    const float ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

bool IsNeighbour(int row, int col, int r, int c) {
    for (const Neighbour n : kAllNeighbours) {
        const GridPos p = BoardGrid::NeighbourOf(row, col, n);
        if (p.row == r && p.col == c) {
            return true;
        }
    }
    return false;
}

// No bubble other than the target's own neighbours stands within reach of the segments.
bool Clear(const BoardView& b, int row, int col, const std::vector<std::pair<Point, Point>>& path) {
    for (int r = 0; r < b.Rows(); ++r) {
        for (int c = 0; c < kCols; ++c) {
            // The target's neighbours are what the shot comes to rest against. Counted as
            // obstacles, they could block the end of a path that leads right up to them.
            if (!b.cells[r][c].occupied || IsNeighbour(row, col, r, c)) {
                continue;
            }
            const Point p = CentreOf(b, r, c);
            for (const auto& [from, to] : path) {
                if (DistanceToSegment(p, from, to) < kClearance) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Gives 0 for an empty board as well as for one with bubbles in the top row only, so callers still
// have a row to work from.
int LowestRow(const BoardView& b) {
    for (int r = b.Rows() - 1; r >= 0; --r) {
        for (int c = 0; c < kCols; ++c) {
            if (b.cells[r][c].occupied) {
                return r;
            }
        }
    }
    return 0;
}

// What landing a shot of `color` at (row, col) would do, by the board's own rules in short.
struct Outcome {
    // Bubbles already on the board that burst with the group; the shot itself is not counted.
    int popped = 0;
    int dropped = 0;
    int goals = 0; // animals freed in a pet level, stars taken in a star level
    // Includes the shot, so 1 means that nothing of its colour touches it.
    int group = 0; // size of the same-colour group the shot joins
    bool deadly = false;
    bool skill = false; // a skill bubble next to the cell fires instead of a colour match
};

// Colours below 1 match nothing, so two colourless bubbles do not form a group with each other.
bool Matches(const CellView& v, int color) {
    return v.occupied && v.removable && v.color == color && color >= 1;
}

// Works on the copied view in two searches: one spreads from the landing cell through matching
// bubbles, the other from the top row through what remains. Occupied cells that neither search
// marks would fall. The deadly and skill flags do not stop the work here; Value gives them
// precedence.
Outcome Evaluate(const BoardView& b, int row, int col, int color, bool petLevel) {
    Outcome o;
    for (const Neighbour n : kAllNeighbours) {
        const GridPos p = BoardGrid::NeighbourOf(row, col, n);
        if (const CellView* v = b.At(p.row, p.col); v != nullptr && v->occupied) {
            o.deadly = o.deadly || v->type == BT::DEATH_BUBBLE;
            o.skill = o.skill || v->type == BT::SKILL_BUBBLE;
        }
    }
    // The landing cell may lie one row below the last stored row. The extra row keeps
    // `state[row][col]` in bounds, while At answers nullptr there.
    const int rows = std::max(b.Rows(), row + 1);
    std::vector<std::array<char, kCols>> state(static_cast<std::size_t>(rows)); // 0 untouched, 1 popped
    for (auto& line : state) {
        line.fill(0);
    }
    std::vector<GridPos> queue{{row, col}};
    state[row][col] = 1;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const GridPos q = queue[i];
        const CellView* qv = b.At(q.row, q.col);
        if (qv != nullptr && qv->occupied && qv->type == BT::LOCK_BUBBLE) {
            continue; // a lock joins its group but passes the search on to nobody
        }
        for (const Neighbour n : kAllNeighbours) {
            const GridPos p = BoardGrid::NeighbourOf(q.row, q.col, n);
            const CellView* v = b.At(p.row, p.col);
            if (v != nullptr && state[p.row][p.col] == 0 && Matches(*v, color)) {
                // Marking a cell as it is queued, not when it is visited, keeps it from entering
                // twice; the queue length is therefore the group size.
                state[p.row][p.col] = 1;
                queue.push_back(p);
            }
        }
    }
    o.group = static_cast<int>(queue.size());
    // A shot touching two linked bubbles of its colour makes a group of 3, which pops 2 board
    // bubbles. A group of 2 pops nothing, so nothing can fall and the second search is not needed.
    if (o.group < 3) {
        return o;
    }
    o.popped = o.group - 1;
    for (const GridPos& p : queue) {
        const CellView* v = b.At(p.row, p.col);
        if (v != nullptr && ((petLevel && v->type == BT::ANIMAL_BUBBLE) || (!petLevel && v->star))) {
            ++o.goals;
        }
    }
    // What still hangs from the top once the group is gone; the rest falls.
    std::vector<GridPos> hold;
    for (int c = 0; c < kCols; ++c) {
        if (b.cells.empty()) {
            break;
        }
        // The mark 2 means still held. Bubbles left in the top row need no support, so they start
        // the search.
        if (b.cells[0][c].occupied && state[0][c] == 0) {
            state[0][c] = 2;
            hold.push_back({0, c});
        }
    }
    for (std::size_t i = 0; i < hold.size(); ++i) {
        for (const Neighbour n : kAllNeighbours) {
            const GridPos p = BoardGrid::NeighbourOf(hold[i].row, hold[i].col, n);
            const CellView* v = b.At(p.row, p.col);
            // Colour plays no part in support. Popped cells carry the mark 1, so the search cannot
            // pass through the gap they leave.
            if (v != nullptr && v->occupied && state[p.row][p.col] == 0) {
                state[p.row][p.col] = 2;
                hold.push_back(p);
            }
        }
    }
    for (int r = 0; r < b.Rows(); ++r) {
        for (int c = 0; c < kCols; ++c) {
            const CellView& v = b.cells[r][c];
            if (v.occupied && state[r][c] == 0) {
                ++o.dropped;
                o.goals += petLevel && v.type == BT::ANIMAL_BUBBLE ? 1 : 0;
            }
        }
    }
    return o;
}

// Ranks a landing, higher being better. A group of 4 that drops two bubbles and frees one goal
// gives 10 + 3 + 3 + 8 = 24. A landing that pops nothing gets 2 at most, so a pop outranks it
// unless a deadly bubble is next to the cell.
double Value(const Outcome& o, int row) {
    if (o.deadly) {
        return -1000.0;
    }
    // A flat value, as the effect of the skill is not worked out. It beats a bare group of 3,
    // worth 12, but loses to one that also frees a goal, worth 20.
    if (o.skill) {
        return 15.0;
    }
    if (o.group >= 3) {
        return 10.0 + o.popped + 1.5 * o.dropped + 8.0 * o.goals;
    }
    // Nothing pops: build towards a group, and keep the board from growing downwards.
    return 2.0 * (o.group - 1) - 0.05 * row;
}

struct Choice {
    GridPos cell;
    double value = 0.0;
};

// Best first. The stable sort leaves equal values in the order of `cells`, so the same board and
// seed lead to the same pick.
std::vector<Choice> Rank(const BoardView& b, const std::vector<GridPos>& cells, int color, bool petLevel) {
    std::vector<Choice> ranked;
    for (const GridPos& p : cells) {
        ranked.push_back({p, Value(Evaluate(b, p.row, p.col, color, petLevel), p.row)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Choice& a, const Choice& c) { return a.value > c.value; });
    return ranked;
}

// Rounds to the nearest ten but never below 10: 1234 becomes 1230, and 4 becomes 10.
int RoundTen(double v) {
    return std::max(10, static_cast<int>(std::lround(v / 10.0)) * 10);
}

// Takes "5-9" as 5 to 9 and "7" as 7 to 7. A missing number makes stoi throw and gives false, as
// do a start below 1 and a reversed range; `first` and `last` may have changed by then.
bool ParseRange(const std::string& text, int& first, int& last) {
    try {
        const auto dash = text.find('-');
        first = std::stoi(text.substr(0, dash));
        last = dash == std::string::npos ? first : std::stoi(text.substr(dash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return first >= 1 && last >= first;
}

// Rewrites the three threshold keys in the file's own text, leaving the rest as it was written.
bool WriteStars(const fs::path& file, const std::array<int, 3>& stars) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (int k = 0; k < 3; ++k) {
        // The pattern covers the key and its number together, with whatever spacing the file has
        // around the colon. A key that the text lacks is not added.
        const std::regex key("\"Star" + std::to_string(k + 1) + "Score\"\\s*:\\s*-?[0-9]+");
        s = std::regex_replace(s, key, "\"Star" + std::to_string(k + 1) + "Score\": " + std::to_string(stars[k]));
    }
    const fs::path temp = file.string() + ".tmp";
    {
        // The text goes to a neighbouring file first, so failing to open that one leaves the level
        // file untouched. The block ends before the rename so that the stream is closed by then.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << s;
        if (!out) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

} // namespace

// Answers nullptr for rows outside the stored board and for cells that are not playable, which
// lets the searches pass in neighbour positions without checking them first.
const CellView* BoardView::At(int row, int col) const {
    if (row < 0 || row >= Rows() || !BoardGrid::IsPlayable(row, col)) {
        return nullptr;
    }
    return &cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

int SolveReport::Wins() const {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const SolveRun& r) { return r.won; }));
}

// A report without runs gives 0 instead of dividing by zero.
double SolveReport::WinRate() const {
    return runs.empty() ? 0.0 : static_cast<double>(Wins()) / static_cast<double>(runs.size());
}

// These are the scores at the end of the run, including reward shots when the options wait for
// them; LowestScoreAtWin looks at the score before those.
std::vector<int> SolveReport::WinScores() const {
    std::vector<int> scores;
    for (const SolveRun& r : runs) {
        if (r.won) {
            scores.push_back(r.score);
        }
    }
    return scores;
}

int SolveReport::LowestScoreAtWin() const {
    int lowest = 0;
    for (const SolveRun& r : runs) {
        // Zero stands for no win seen yet, so the first win is taken whatever its score. The
        // result stays 0 when no run was won.
        if (r.won && (lowest == 0 || r.scoreAtWin < lowest)) {
            lowest = r.scoreAtWin;
        }
    }
    return lowest;
}

int SolveReport::BestStars() const {
    int best = 0;
    for (const SolveRun& r : runs) {
        best = std::max(best, r.won ? r.stars : 0);
    }
    return best;
}

// Lists empty cells where a shot would stick and which a straight line or a single bounce off a
// side wall can get to, row by row from the top.
std::vector<GridPos> LevelSolver::ReachableCells(const BoardView& b) {
    std::vector<GridPos> cells;
    const int lowest = LowestRow(b);
    // With the lowest bubbles in row 7 and a row height of 0.9, the launcher stands at y = -7.2 -
    // 6 = -13.2.
    const Point launcher{5.5f, -b.rowHeight * static_cast<float>(lowest + 1) - kLauncherDrop};
    const float leftWall = 0.0f;
    const float rightWall = static_cast<float>(kCols - 1);
    // One row past the lowest bubble is enough, because a cell further down has nothing to stick
    // to. The second limit keeps the row inside the board's maximum.
    for (int r = 0; r <= std::min(lowest + 1, Config::MAX_ROW - 1); ++r) {
        for (int c = 0; c < BoardGrid::GetColNum(r); ++c) {
            const CellView* here = b.At(r, c);
            if (here != nullptr && here->occupied) {
                continue;
            }
            // The top row holds a shot even with no bubble beside it.
            bool touches = r == 0;
            for (const Neighbour n : kAllNeighbours) {
                const GridPos p = BoardGrid::NeighbourOf(r, c, n);
                const CellView* v = b.At(p.row, p.col);
                touches = touches || (v != nullptr && v->occupied);
            }
            if (!touches) {
                continue;
            }
            const Point target = CentreOf(b, r, c);
            bool reach = Clear(b, r, c, {{launcher, target}});
            for (const float wall : {leftWall, rightWall}) {
                if (reach) {
                    break;
                }
                // Off the wall: aim at the target's mirror image behind it.
                const Point mirror{2.0f * wall - target.x, target.y};
                // The share of the way to the mirror image at which the line meets the wall. For a
                // target at x = 2 and the left wall at 0, the mirror is at -2 and t = -5.5 / -7.5,
                // about 0.73.
                const float t = (wall - launcher.x) / (mirror.x - launcher.x);
                // A target on the wall is its own mirror image, which gives t = 1 and no real
                // bounce. The negated form also skips a t that is not a number.
                if (!(t > 0.0f && t < 1.0f)) {
                    continue;
                }
                const Point bounce{wall, launcher.y + t * (mirror.y - launcher.y)};
                reach = Clear(b, r, c, {{launcher, bounce}, {bounce, target}});
            }
            if (reach) {
                cells.push_back({r, c});
            }
        }
    }
    return cells;
}

// Wins of 3000, 4000 and 5000 with a leanest score of 2000 at the win give 1400, 4000 and 5750.
// The scores are taken by value because they are sorted here. With an even number of wins, the
// upper of the two middle scores is used.
std::array<int, 3> LevelSolver::StarThresholds(std::vector<int> winScores, int lowestAtWin) {
    if (winScores.empty()) {
        return {1000, 2000, 3000};
    }
    std::sort(winScores.begin(), winScores.end());
    const double low = std::min(winScores.front(), lowestAtWin);
    const double mid = winScores[winScores.size() / 2];
    const double high = winScores.back();
    // A win on the last shot has no reward shots: the first star sits well below the leanest win seen.
    std::array<int, 3> s{RoundTen(0.7 * low), RoundTen(mid), RoundTen(1.15 * high)};
    // Keeps the thresholds at least 10 apart when the scores lie close together: a single win of
    // 10 points rounds to 10, 10, 10 and becomes 10, 20, 30.
    s[1] = std::max(s[1], s[0] + 10);
    s[2] = std::max(s[2], s[1] + 10);
    return s;
}

// A score equal to a threshold earns its star.
int LevelSolver::StarsFor(int score, const LevelData& level) {
    return score < level.Star1Score ? 0 : score < level.Star2Score ? 1 : score < level.Star3Score ? 2 : 3;
}

LevelSolver::LevelSolver(SolveOptions options) : m_options(options) {
    ::Plinthra::Test::BoardHarnessOptions o;
    o.fixedDelta = m_options.frameTime;
    m_board = std::make_unique<::Plinthra::Test::BoardHarness>(o);
    // The board plays in the level scene: enter the first level once, then swap boards in place.
    m_ready = m_board->ready() && m_board->EnterLevel(1);
}

LevelSolver::~LevelSolver() = default;

bool LevelSolver::ready() const {
    return m_ready;
}

// Copies the plain values that the search needs, so that scoring many landings neither changes the
// board nor holds pointers to its bubbles.
BoardView LevelSolver::Snapshot() const {
    BoardView view;
    GameLogic& logic = m_board->logic();
    const float d = logic.BubbleDiameter();
    // Row spacing as a fraction of the diameter: 60 gives 54 / 60 = 0.9. The fallback avoids a
    // division by zero and a spacing that is not positive.
    view.rowHeight = d > 6.0f ? (d - 6.0f) / d : 0.9f;
    const int rows = static_cast<int>(logic.BubbleInfo().size());
    view.cells.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            Bubble* b = logic.GetBubble(r, c);
            if (b == nullptr || b->Removed()) {
                continue;
            }
            CellView& v = view.cells[r][c];
            v.occupied = true;
            v.color = b->Color();
            v.type = b->BubbleType();
            v.removable = b->IsRemoveable();
            v.star = b->Star() != nullptr;
        }
    }
    return view;
}

// Steps until the shot is resolved: nothing pending, falling, bumping or flying to the goal counter (the
// level screen counts freed animals and stars), no mask held.
bool LevelSolver::SettleTurn() {
    GameLogic& logic = m_board->logic();
    return m_board->game().StepUntil(
        [&] {
            // A completed level ends the wait at once, even with bubbles still moving. Otherwise
            // all the counters must be at rest together; the result tells whether that came within
            // the limit.
            return logic.LevelComplete() ||
                   (logic.RemoveCount() == 0 && logic.DroppingBubbleCount() <= 0 && logic.BubbleHitMoveCount() <= 0 &&
                    logic.CollectingCount() <= 0 && MaskForm::ShowCount() <= 0);
        },
        600);
}

// Plays one game from a fresh start and needs a ready board. If the board does not come up or the
// goal type is invalid, the run comes back with only its seed filled in.
SolveRun LevelSolver::PlayOnce(const LevelData& level, std::uint64_t seed) {
    SolveRun run;
    run.seed = seed;
    GameLogic& logic = m_board->logic();
    auto& game = m_board->game();
    // The mask count is shared by the whole program. One left over from the previous run would
    // keep SettleTurn waiting.
    MaskForm::ResetCount();
    // Seeding comes before the restart, so that random draws made while the board is set up follow
    // from this run's seed too.
    Engine::Random::Seed(seed);
    logic.UseLevelData(level);
    logic.RestartGame();
    if (!game.StepUntil([&] { return !logic.BubbleInfo().empty() && logic.ReadyBubble() != nullptr; }, 60)) {
        return run;
    }
    game.StepSeconds(0.3f);
    SettleTurn();
    // The player draws from its own generator, so its choices do not use up numbers from the
    // engine's sequence. The multiplication wraps around, which is well defined for unsigned
    // values.
    std::mt19937_64 dice(seed * 0x9E3779B97F4A7C15ull + 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    bool petLevel = true;
    try {
        petLevel = level.TargetType() == GameTargetType::Pet;
    } catch (const std::invalid_argument&) {
        return run;
    }
    // The bound ends the loop even if the shot count stops falling: a level of 25 shots gets at
    // most 35 turns. Normally one of the other checks ends it first.
    for (int turn = 0; turn < level.BallNum + 10 && !logic.LevelComplete(); ++turn) {
        Bubble* ready = logic.ReadyBubble();
        if (ready == nullptr || logic.BallNum() <= 0) {
            break;
        }
        const BoardView view = Snapshot();
        std::vector<GridPos> cells = ReachableCells(view);
        // Only cells that some aim of the real guide line ends at can be chosen.
        const auto aimable = m_board->ReachableByAim(0.5f);
        // Drops cells that the geometry allows but the guide line cannot end at. With none left
        // there is no move, and the run ends.
        std::erase_if(cells, [&](const GridPos& p) { return !aimable.contains({p.row, p.col}); });
        if (cells.empty()) {
            break;
        }
        std::vector<Choice> mine = Rank(view, cells, ready->Color(), petLevel);
        const std::vector<Bubble*> waiting = logic.ShootBubbleList();
        if (!waiting.empty() && waiting.front() != nullptr && waiting.front()->Color() != ready->Color()) {
            std::vector<Choice> next = Rank(view, cells, waiting.front()->Color(), petLevel);
            // Swapping must gain more than 1.0, so 12.5 against 12 keeps the ready bubble. Swap
            // comes last in the condition because it acts on the board; if it fails, the ranking
            // for the ready bubble still holds.
            if (!next.empty() && next.front().value > mine.front().value + 1.0 && m_board->Swap()) {
                mine = std::move(next);
            }
        }
        std::size_t pick = 0;
        if (unit(dice) < m_options.explore) {
            // Exploring picks among the first four choices at most, and beyond the first only
            // those worth more than 0. The best choice stays eligible even when its value is
            // negative.
            std::size_t good = 1;
            while (good < mine.size() && good < 4 && mine[good].value > 0.0) {
                ++good;
            }
            pick = static_cast<std::size_t>(dice() % good);
        } else {
            // Values within 0.01 of the best count as equal and are drawn by lot. The row penalty
            // of 0.05 is larger than that, so non-popping landings in different rows are not mixed
            // up as ties.
            std::size_t ties = 1;
            while (ties < mine.size() && mine[ties].value >= mine.front().value - 0.01) {
                ++ties;
            }
            pick = static_cast<std::size_t>(dice() % ties);
        }
        // A refused shot gets one more try after the board has settled; a second refusal ends the
        // run.
        if (!m_board->Fire()) {
            if (!SettleTurn() || !m_board->Fire()) {
                break;
            }
        }
        ++run.shotsUsed;
        if (m_options.trace != nullptr) {
            const Bubble* shot = logic.ShootingBubble();
            *m_options.trace << "shot " << run.shotsUsed << " colour " << (shot != nullptr ? shot->Color() : 0)
                             << " at " << mine[pick].cell.row << "," << mine[pick].cell.col << " of " << cells.size()
                             << " cells\n"
                             << m_board->BoardText();
        }
        m_board->AttachShot(mine[pick].cell.row, mine[pick].cell.col);
        // The next turn's snapshot has to see the board after the pops and falls, not in the
        // middle of them.
        SettleTurn();
    }
    if (!logic.LevelComplete()) {
        // A last check as the level screen would make it when the board comes to rest.
        logic.CheckGameWin();
        SettleTurn();
    }
    run.won = logic.GameWin();
    // Read before the wait below, since reward shots can still raise the score. StarThresholds
    // uses this lower figure for the first star.
    run.scoreAtWin = logic.Score();
    if (run.won && m_options.waitForRewards) {
        game.StepUntil([&] { return Global::GameStatus == GameEndType::GameWin; }, 2000);
    }
    run.score = logic.Score();
    run.stars = run.won ? StarsFor(run.score, level) : 0;
    return run;
}

SolveReport LevelSolver::Solve(const LevelData& level, int levelNumber) {
    SolveReport report;
    report.level = levelNumber;
    if (!m_ready) {
        return report;
    }
    for (int i = 0; i < m_options.seeds; ++i) {
        // Gives the runs of a level different seeds that can be repeated. With a first seed of 1,
        // level 2 gets 15839 and then 1015842.
        const std::uint64_t seed = m_options.firstSeed + static_cast<std::uint64_t>(i) * 1000003ull +
                                   static_cast<std::uint64_t>(levelNumber) * 7919ull;
        report.runs.push_back(PlayOnce(level, seed));
    }
    return report;
}

// Returns 0 when every level in the range was won at least once, 1 when one was not or the game
// did not start, and 2 for bad usage or when no level files are found.
int LevelSolver::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SolveOptions options;
    fs::path folder = "content/levels";
    fs::path table;
    int first = 1;
    // Zero means that no range was given; ParseRange accepts no range that ends in 0.
    int last = 0;
    bool setStars = false;
    bool plenty = false;
    const char* usage = "usage: levelsolve [--levels A-B] [--dir FOLDER] [--seeds N] [--set-stars] [--table FILE] "
                        "[--plenty] [--first-seed S] [--frame-time SECONDS] [--trace]\n";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that lacks its value matches none of the branches below and ends at the usage
        // text.
        const bool hasValue = i + 1 < args.size();
        try {
            if (a == "--levels" && hasValue) {
                if (!ParseRange(args[++i], first, last)) {
                    err << usage;
                    return 2;
                }
            } else if (a == "--dir" && hasValue) {
                folder = args[++i];
            } else if (a == "--seeds" && hasValue) {
                options.seeds = std::max(1, std::stoi(args[++i]));
            } else if (a == "--table" && hasValue) {
                table = args[++i];
            } else if (a == "--set-stars") {
                setStars = true;
            } else if (a == "--first-seed" && hasValue) {
                options.firstSeed = std::stoull(args[++i]);
            } else if (a == "--frame-time" && hasValue) {
                options.frameTime = std::clamp(std::stof(args[++i]), 0.01f, 0.5f);
            } else if (a == "--trace") {
                options.trace = &out;
            } else if (a == "--plenty") {
                plenty = true;
            } else {
                err << usage;
                return 2;
            }
        } catch (const std::exception&) {
            err << usage;
            return 2;
        }
    }
    // Counts up from level 1 and stops at the first gap: with files 1, 2 and 4, only 1 and 2 are
    // played.
    if (last == 0) {
        for (int n = 1; fs::exists(folder / ("Level_" + std::to_string(n) + ".json")); ++n) {
            last = n;
        }
    }
    if (last == 0) {
        err << folder.string() << ": no level files\n";
        return 2;
    }
    // With --plenty every level gets 99 shots and the run stops at the win: how many shots a win takes.
    options.waitForRewards = !plenty;
    LevelSolver solver(options);
    if (!solver.ready()) {
        err << "the game did not start\n";
        return 1;
    }
    std::ostringstream rows;
    rows << "| Level | Goal | Shots | Win rate | Shots used (wins) | Best score | Stars (best) |\n";
    rows << "|---:|:---|---:|---:|:---|---:|---:|\n";
    int unsolved = 0;
    for (int n = first; n <= last; ++n) {
        const fs::path file = folder / ("Level_" + std::to_string(n) + ".json");
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto level = in ? LevelData::Parse(text.str(), &error) : std::nullopt;
        if (!level) {
            err << file.string() << ": " << (in ? error : "cannot be read") << "\n";
            // A file that cannot be read or parsed counts as unsolved, which affects the exit
            // code, but the remaining levels are still played.
            ++unsolved;
            continue;
        }
        if (plenty) {
            // Changes only the copy in memory; the file keeps its own shot count, while the table
            // shows 99.
            level->BallNum = 99;
        }
        SolveReport report = solver.Solve(*level, n);
        // Without a win there are no scores to go by, so the file keeps its thresholds.
        if (setStars && report.Wins() > 0) {
            const auto stars = StarThresholds(report.WinScores(), report.LowestScoreAtWin());
            if (!WriteStars(file, stars)) {
                err << file.string() << ": the star scores could not be written\n";
            }
            level->Star1Score = stars[0];
            level->Star2Score = stars[1];
            level->Star3Score = stars[2];
            for (SolveRun& r : report.runs) {
                // PlayOnce rated the runs by the old thresholds. Rating them again makes the
                // reported stars agree with the new ones.
                r.stars = r.won ? StarsFor(r.score, *level) : 0;
            }
        }
        std::string used;
        int best = 0;
        for (const SolveRun& r : report.runs) {
            if (r.won) {
                if (!used.empty()) {
                    used += ' ';
                }
                used += std::to_string(r.shotsUsed);
                best = std::max(best, r.score);
            }
        }
        unsolved += report.Wins() == 0 ? 1 : 0;
        // Ending with endl flushes the stream, so progress shows level by level during a long run.
        out << "level " << n << " " << level->GameMode << ": won " << report.Wins() << " of " << report.runs.size()
            << ", shots used " << (used.empty() ? "-" : used) << ", best score " << best << ", best stars "
            << report.BestStars() << std::endl;
        // The rate is printed without decimals: 2 wins in 3 runs show as 67 %.
        rows << "| " << n << " | " << level->GameMode << " | " << level->BallNum << " | " << std::fixed
             << std::setprecision(0) << 100.0 * report.WinRate() << " % | " << (used.empty() ? "-" : used) << " | "
             << best << " | " << report.BestStars() << " |\n";
    }
    // Written once, after the last level. A failure is reported but leaves the exit code alone,
    // which depends only on the levels.
    if (!table.empty()) {
        std::ofstream t(table, std::ios::binary | std::ios::trunc);
        t << rows.str();
        if (!t) {
            err << table.string() << ": cannot be written\n";
        }
    }
    return unsolved == 0 ? 0 : 1;
}

} // namespace Korvani::Plinthra
