// Plays the board without the level screen's panels: boots the game headless up to its login screen, loads
// the tables a level needs, enters a level through GameLogic.EnterGame on the real engine loop (the level
// screen opens by id and answers the board's events), and makes the calls the screen's aiming and buttons
// make (fire the ready bubble, land a shot at a cell, swap); the screen itself counts collected goals. With
// `render` it draws the game's sprites and can write a screenshot.
#pragma once

#include "support/GameHarness.h"

#include "platform/framework/GameEvent.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvani::Plinthra {
class Bubble;
class GameForm;
class GameLogic;
class LevelData;
} // namespace Korvani::Plinthra

namespace Plinthra::Test {

struct BoardHarnessOptions {
    bool render = false;    // draw frames with the game's sprites (for screenshots)
    std::uint64_t seed = 7; // the engine's random source, seeded before each level entry
    bool quietLog = true;
    float fixedDelta = 1.0f / 60.0f; // frame time; the level tools step with a large one
    // Press play and come to rest on the map's procedure, where the popup queue runs (the way out of a
    // level goes through it); otherwise the game waits at its login screen.
    bool pastLogin = false;
};

class BoardHarness {
public:
    // A given `dataDir` is kept afterwards, so a second harness on it plays a restart.
    explicit BoardHarness(BoardHarnessOptions options = {}, std::filesystem::path dataDir = {});
    ~BoardHarness();
    BoardHarness(const BoardHarness&) = delete;
    BoardHarness& operator=(const BoardHarness&) = delete;

    [[nodiscard]] GameHarness& game() noexcept { return *m_game; }
    [[nodiscard]] Korvani::Plinthra::GameLogic& logic() const;
    [[nodiscard]] Korvani::Plinthra::GameForm* form() const;
    // True once the game's tables were loaded at start.
    [[nodiscard]] bool ready() const noexcept { return m_ready; }

    // Seeds the random source, enters the level and steps until its screen has built the board.
    [[nodiscard]] bool EnterLevel(int level);
    // Restarts the level in place and steps until the screen has rebuilt it.
    [[nodiscard]] bool Restart();
    // Enters level 1, then plays `level` in its place: the screen rebuilds the board from its codes.
    [[nodiscard]] bool EnterBoard(const Korvani::Plinthra::LevelData& level);
    // A small level: `rows` of codes (12 per even row, 11 per odd, short rows padded with 0), a shooter
    // sequence, and the goal; the rest as a plain level needs it.
    [[nodiscard]] static Korvani::Plinthra::LevelData Fixture(const std::vector<std::vector<int>>& rows,
                                                              std::vector<int> order, const std::string& mode, int goal,
                                                              int shots = 20);
    // The level screen's panel board: a pair of bubbles, shots of two alternating colours, a goal of five in 20
    // shots; `skills` (1: the button shows) and the `charges` they need as the level gives them.
    [[nodiscard]] static Korvani::Plinthra::LevelData PairFixture(std::vector<int> skills = {0, 0, 0, 0},
                                                                  std::vector<int> charges = {10, 12, 14, 16});
    // Fires the ready bubble and lands it at (row, col).
    void Shoot(int row, int col);
    // Steps until nothing is pending, falling or flying (false when it did not settle within `maxFrames`).
    bool Settle(int maxFrames = 600);

    // The level screen's shot: the ready bubble leaves, a shot is spent, the next bubble moves up and a new
    // waiting bubble is made when shots remain. False when the board refuses a shot now.
    bool Fire();
    // The flying shot has come to rest at (row, col).
    void AttachShot(int row, int col);
    // The swap button; false when the swap is refused.
    bool Swap();

    // The player's shot through the interface: a press at the first screen point, drags through the rest,
    // the release at the last; then steps until the shot has landed and the board has settled. False when no
    // shot left the launcher or it did not settle.
    bool AimAndRelease(const std::vector<Engine::Vec2>& screenPath, int maxFrames = 900);
    // The screen point of the ready bubble.
    [[nodiscard]] Engine::Vec2 LauncherScreenPoint() const;
    // A screen point `distance` pixels from the ready bubble at `degrees` from straight up (positive: right).
    [[nodiscard]] Engine::Vec2 AimPoint(float degrees, float distance = 300.0f) const;
    // Cells a release can reach now, each with a screen point that aims there (a sweep of aims).
    [[nodiscard]] std::map<std::pair<int, int>, Engine::Vec2> ReachableByAim(float stepDegrees = 0.25f) const;

    // Codes of the board row by row ("type:colour" per cell, "." for none), and of the shooter queue.
    [[nodiscard]] std::string BoardText() const;
    [[nodiscard]] std::string QueueText() const;
    [[nodiscard]] std::uint64_t BoardHash() const;

    [[nodiscard]] bool Screenshot(const std::filesystem::path& file);

    // Board events delivered since the last ClearEvents, by event name ("GameFormShowComboEventArgs", ...).
    [[nodiscard]] int EventCount(const std::string& name) const;
    // Every board event delivered since the last ClearEvents: short name (without namespace) -> count.
    [[nodiscard]] std::map<std::string, int> Events() const;
    void ClearEvents() { m_events.clear(); }

private:
    [[nodiscard]] bool LoadTables();
    template <class... Events> void Listen();
    struct Art;

    BoardHarnessOptions m_options;
    std::unique_ptr<GameHarness> m_game;
    std::unique_ptr<Art> m_art;
    bool m_ready = false;
    std::map<std::string, int> m_events;
    Framework::EventSubscriptions m_subscriptions;
};

// "type:colour" of one bubble, "." for none.
[[nodiscard]] std::string Describe(const Korvani::Plinthra::Bubble* bubble);

// Marks every text and picture tutorial of the loaded tables seen in the player's save, so that a level
// opens without them.
void MarkEveryTutorialSeen();

} // namespace Plinthra::Test
