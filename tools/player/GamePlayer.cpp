/*
 * Plays the game through its real forms on a headless harness: each step looks at what is on top,
 * acts as a player would, and notes the level attempts until the goal, a give-up or a dead end. A
 * Session owns the harness and one report. Its loop steps the game, then Watch refreshes the top
 * form and checks for dead ends, then Act picks the handler for that form and returns how long to
 * wait. Watch has to run before Act in each step, because Act works on the form pointer and name
 * that Watch has just stored. Attempts open at the entry dialog or on a retry and close on the win
 * or fail dialog. Run wraps this for the command line, and Print writes the table.
 */
#include "GamePlayer.h"

#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "levelscreens/EnterForm.h"
#include "levelscreens/GuideForm.h"
#include "levelscreens/TextTeachForm.h"
#include "map/LevelBtn.h"
#include "map/MainForm.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/framework/UIComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "playerdata/LoginForm.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "support/GameHarness.h"
#include "support/MapPlayer.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string_view>

namespace Korvani::Plinthra {
namespace {

namespace PT = ::Plinthra::Test;
using PT::GameHarness;
using Clock = std::chrono::steady_clock;
using Names = std::vector<std::string_view>;

// The buttons a player presses on a form, the first one shown first. Forms not named here get kAnyForm.
struct FormButtons {
    std::string_view form;
    // In order of preference: TapNamed tries a later name only when no button with an earlier one
    // took the tap.
    Names buttons;
};

const std::vector<FormButtons> kFormButtons = {
    {"EnterForm", {"BtnEnter", "BtnEnter1"}},
    {"GameWinForm", {"BtnNext", "BtnClose"}},
    // No extra shots bought: the level is lost.
    {"GameFailForm", {"BtnClose"}},
    {"StoryForm", {"Btn"}},
};
// Closing comes first: it is what a player who wants to get on with the levels does with an offer.
const Names kAnyForm = {"BtnClose", "CloseBtn", "BtnCancelEnter", "BtnNo", "BtnOk", "BtnNext", "BtnContinue", "Btn"};
const Names kRetry = {"BtnRetry", "BtnRetry1"};
const Names kGiveUp = {"BtnCancelEnter", "BtnClose"};

// After a form comes on top: its opening animation, before a tap counts.
constexpr double kSettle = 0.5;
// Two screens shown at once for longer than a change of screen takes: one was left behind.
constexpr double kTwoScreens = 5.0;

// The returned reference points into the constants above, so callers may hold it without a copy.
// The search is linear and takes the first entry with the exact name.
const Names& ButtonsOf(std::string_view form) {
    for (const FormButtons& f : kFormButtons) {
        if (f.form == form) {
            return f.buttons;
        }
    }
    return kAnyForm;
}

// The first of the named buttons on the form that is shown, can be pressed and is what the finger meets.
bool TapNamed(GameHarness& h, const Framework::UIForm& form, const Names& names) {
    const Engine::GameObject* root = form.gameObject();
    if (root == nullptr) {
        return false;
    }
    const std::vector<Engine::Button*> buttons = root->GetComponentsInChildren<Engine::Button>();
    // Names are the outer loop, so the order of the list decides and not the order of the buttons
    // in the form. With BtnClose before BtnOk, the close button wins even if BtnOk comes first
    // among the children.
    for (std::string_view name : names) {
        for (Engine::Button* button : buttons) {
            // The tap is the last condition because it acts on the game: it is tried only on a
            // button that has the name and can be pressed. When it fails, the search goes on with
            // the next candidate.
            if (button->gameObject()->name() == name && button->IsInteractable() &&
                PT::TapWhereShown(h, button->gameObject())) {
                return true;
            }
        }
    }
    return false;
}

// "Assets/.../EnterForm.json" as the form table names it: "EnterForm".
std::string FormName(const Framework::UIForm& form) {
    return std::filesystem::path(form.UIFormAssetName()).stem().string();
}

// A form without a group belongs to none, so it counts neither as a toast nor as a screen.
bool InGroup(const Framework::UIForm& form, std::string_view group) {
    return form.uiGroup() != nullptr && form.uiGroup()->Name() == group;
}

// Null when the lookup gives no form or one of another class, so callers check the result before
// using it.
template <class T> T* FormOf(UIFormId id) {
    return dynamic_cast<T*>(UIExtension::GetUIForm(GameEntry::UI, id));
}

// Without user data this gives 0, which OnTheMap and AtTheRetry both take as no lives left.
int Lives() {
    UserDataManager* data = UserDataManager::Instance();
    return data != nullptr && data->GetUserData() != nullptr ? data->GetUserData()->Life() : 0;
}

// 0 stands for no user data, which is also the value m_firstLevel has before it is set.
int SavedLevel() {
    UserDataManager* data = UserDataManager::Instance();
    return data != nullptr && data->GetUserData() != nullptr ? data->GetUserData()->Level() : 0;
}

class Session {
public:
    Session(const PlayerOptions& options, std::ostream& log)
        : m_options(options), m_log(log), m_h(HarnessOf(options)) {}

    // Can be called once per session, since the report is moved out at the end. The loop ends on a
    // dead end, or when Over finds the player back at a resting place.
    PlayReport Play() {
        const Clock::time_point wallStart = Clock::now();
        const double gameStart = Now();
        while (m_report.deadEnd.empty() && !Over()) {
            m_h.Step(1);
            Watch();
            // The dead end is tested again because Watch may have set it in this very step, and no
            // more taps should follow. Act returns a delay, so between actions the game keeps
            // stepping while Watch still looks after each step.
            if (m_report.deadEnd.empty() && Now() >= m_nextTry) {
                m_nextTry = Now() + Act();
            }
        }
        m_report.gameSeconds = Now() - gameStart;
        m_report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
        return std::move(m_report);
    }

private:
    static PT::HarnessOptions HarnessOf(const PlayerOptions& options) {
        PT::HarnessOptions h;
        h.quietLog = !options.verbose;
        h.dataDir = options.dataDir;
        // A folder named by the caller is kept after the run; only an empty path leaves the
        // harness free to drop its own.
        h.keepDataDir = !options.dataDir.empty();
        return h;
    }

    // The waits, the stuck limit and gameSeconds all use this engine clock; wallSeconds comes from
    // the steady clock instead.
    [[nodiscard]] static double Now() { return Engine::Time::unscaledTime(); }

    // Play ends back on the map (or at the entry dialog the walk to the next level opens) once the last level
    // is won or the player has given up.
    [[nodiscard]] bool Over() const {
        if (!m_finished && m_report.stopped.empty()) {
            return false;
        }
        return m_topName == "MainForm" || (m_finished && m_topName == "EnterForm");
    }

    // The form on top (toasts pass under the finger), and the checks for a dead end.
    void Watch() {
        // Everything below is rebuilt from this list after each step, so a form closed during the
        // step is not kept in m_top.
        const std::vector<Framework::UIForm*> shown = GameHarness::VisibleUIForms();
        m_top = nullptr;
        int screens = 0;
        m_levelShown = false;
        m_shownNames.clear();
        for (Framework::UIForm* form : shown) {
            m_shownNames += (m_shownNames.empty() ? "" : ", ") + FormName(*form);
            m_levelShown = m_levelShown || FormName(*form) == "GameForm";
            if (m_top == nullptr && !InGroup(*form, "Tip")) {
                m_top = form;
            }
            // Only forms in the Root group count as screens; dialogs lying over a screen are in
            // order and do not raise the number.
            screens += InGroup(*form, "Root") ? 1 : 0;
        }
        const std::string name = m_top != nullptr ? FormName(*m_top) : std::string();
        // A change of the top form counts as progress and also puts off the next action by
        // kSettle. Only the name is compared, so a form replaced by another of the same name
        // leaves the stuck clock running.
        if (name != m_topName) {
            m_topName = name;
            m_progress = Now();
            m_nextTry = Now() + kSettle;
            if (m_options.verbose) {
                m_log << "on top: " << m_shownNames << '\n';
            }
        }
        // Keeps the moment the overlap began, and goes back to -1 once at most one screen is left.
        // Two screens from second 12 on keep the value 12 and become a dead end after second 17; a
        // shorter overlap is forgotten.
        m_twoScreensSince = screens > 1 ? (m_twoScreensSince < 0 ? Now() : m_twoScreensSince) : -1.0;
        if (m_twoScreensSince >= 0 && Now() - m_twoScreensSince > kTwoScreens) {
            DeadEnd("two screens shown at once");
        } else if (Now() - m_progress > m_options.stuckSeconds) {
            // On the level screen the cause lies in the board rather than in a button, so the
            // reason is taken from the game logic.
            DeadEnd(m_topName == "GameForm"
                        ? WhyNoShot()
                        : "nothing a player can tap gets past " + (name.empty() ? std::string("(none)") : name));
        }
    }

    // What keeps the launcher from a shot.
    [[nodiscard]] static std::string WhyNoShot() {
        // The first check that fits gives the reason, so the order matters: the null check must
        // lead, as the others read the board. Getting past ReadyToShoot means the board is busy,
        // and the last text names what with.
        const GameLogic* logic = GameLogic::Instance();
        if (logic == nullptr) {
            return "the level screen shows without its board";
        }
        if (!logic->IsTouchEnabled()) {
            return "the level's touch never turned on";
        }
        if (logic->ReadyBubble() == nullptr) {
            return "the launcher holds no bubble";
        }
        if (logic->LevelComplete()) {
            return "the level ended but no dialog came";
        }
        if (PT::ReadyToShoot()) {
            return "no aim reaches a cell";
        }
        return std::string("no shot can leave (") +
               (logic->BubbleShot          ? "a shot in flight"
                : logic->ChangingBubble()  ? "the bubbles being swapped"
                : logic->BubblesMoving()   ? "the board moving"
                : logic->RemoveCount() > 0 ? std::to_string(logic->RemoveCount()) + " removals pending"
                                           : "the board busy") +
               ", " + std::to_string(logic->BallNum()) + " shots left)";
    }

    // Filling deadEnd is what stops the loop. An attempt still under way is not added to the
    // plays, so its level and shots are named here in the text.
    void DeadEnd(const std::string& why) {
        const std::string level = m_attempt ? " in level " + std::to_string(m_attempt->level) + " after " +
                                                  std::to_string(m_attempt->shots) +
                                                  (m_attempt->shots == 1 ? " shot" : " shots")
                                            : std::string();
        m_report.deadEnd = why + level + ", for " + std::to_string(static_cast<int>(Now() - m_progress)) +
                           " s of game time; shown: " + (m_shownNames.empty() ? std::string("(none)") : m_shownNames);
    }

    // One player's action on the form on top; the game time until the next look.
    double Act() {
        // With nothing on top or a loading form there, no tap could help, so look again soon.
        if (m_top == nullptr || InGroup(*m_top, "Loading")) {
            return 0.1;
        }
        if (m_topName == "LoginForm") {
            const auto* login = FormOf<LoginForm>(UIFormId::LoginForm);
            return login != nullptr && login->loginBtn() != nullptr &&
                           PT::TapWhereShown(m_h, login->loginBtn()->gameObject())
                       ? 0.5
                       : 1.0;
        }
        if (m_topName == "MainForm") {
            return OnTheMap();
        }
        if (m_topName == "EnterForm") {
            return AtTheEntry();
        }
        if (m_topName == "GameForm") {
            return InTheLevel();
        }
        if (m_topName == "GameWinForm" || m_topName == "GameFailForm") {
            // There is no return here on purpose: after the attempt is booked, the code goes on to
            // the button tap below. Booking comes first so that the stars are read before the tap
            // leads away from the level. If the tap misses and this runs again, EndAttempt finds
            // no open attempt and does nothing.
            EndAttempt(m_topName == "GameWinForm");
        }
        if (m_topName == "GameRetryForm") {
            return AtTheRetry();
        }
        if (m_topName == "GuideForm") {
            // The tutorial lets the touch through only where it points.
            const auto* guide = FormOf<GuideForm>(UIFormId::GuideForm);
            if (guide != nullptr && guide->mask() != nullptr) {
                const Engine::Vec2 at = PT::WhereShown(guide->mask());
                m_h.Tap(at.x, at.y);
                return 0.5;
            }
            return 1.0;
        }
        if (m_topName == "TextTeachForm") {
            return InTheTextTutorial();
        }
        if (TapNamed(m_h, *m_top, ButtonsOf(m_topName))) {
            return 0.5;
        }
        if (InGroup(*m_top, "Guide")) {
            // A tutorial without a button ends with a press on it.
            const Engine::Vec2 at = PT::WhereShown(m_top->gameObject());
            m_h.Tap(at.x, at.y);
            return 0.5;
        }
        return 1.0;
    }

    double InTheTextTutorial() {
        const auto* teach = FormOf<TextTeachForm>(UIFormId::TextTeachForm);
        if (teach == nullptr || !teach->canClick()) {
            return 0.2;
        }
        // An arrow points at the button the step waits for; without one any press ends it.
        const Engine::GameObject* arrow = teach->arrow();
        const Engine::Vec2 at = arrow != nullptr && arrow->activeInHierarchy() ? PT::PivotShown(arrow)
                                                                               : PT::WhereShown(m_top->gameObject());
        m_h.Tap(at.x, at.y);
        return 0.5;
    }

    double OnTheMap() {
        if (m_finished || !m_report.stopped.empty()) {
            return 1.0;
        }
        const int level = SavedLevel();
        if (m_firstLevel == 0) {
            // Fixed at the first look at the map, so the goal is counted from the level the save
            // stood on and does not move as levels are won.
            m_firstLevel = level;
        }
        if (Lives() <= 0) {
            // Lives come back with real time only; a player would come back later.
            m_report.stopped = "out of lives at level " + std::to_string(level);
            return 1.0;
        }
        // The marker may still walk to the level and open its dialog by itself.
        if (Now() - m_progress < 3.0) {
            return 0.5;
        }
        const MainForm* map = PT::Map();
        const LevelBtn* button = map != nullptr ? map->Button(level) : nullptr;
        return button != nullptr && PT::TapWhereShown(m_h, button->gameObject()) ? 0.5 : 1.0;
    }

    double AtTheEntry() {
        // The entry dialog stays a moment over the level it started.
        if (m_finished || m_levelShown) {
            // A second tap here would call StartAttempt again and count one attempt as two.
            return 0.2;
        }
        const auto* entry = FormOf<EnterForm>(UIFormId::EnterForm);
        // Read before the tap, while the dialog still shows the level that is about to start.
        const int level = entry != nullptr ? entry->level() : 0;
        if (!TapNamed(m_h, *m_top, ButtonsOf("EnterForm"))) {
            return 1.0;
        }
        StartAttempt(level);
        return 0.5;
    }

    double InTheLevel() {
        const GameLogic* logic = GameLogic::Instance();
        // The check for a finished level has to come before the attempt is opened below: once
        // EndAttempt has cleared it, a finished board seen again would otherwise count as a new
        // try.
        if (logic == nullptr || logic->LevelComplete()) {
            return 0.1;
        }
        if (!m_attempt) {
            // A retry goes straight back into the level.
            StartAttempt(m_level);
        }
        if (!PT::ReadyToShoot()) {
            return 0.05;
        }
        if (!PT::ShootAtTheBestCell(m_h)) {
            return 1.0;
        }
        ++m_attempt->shots;
        // The form name stays the same during a level, so each shot must restart the stuck clock,
        // or a long level would be reported as a dead end.
        m_progress = Now();
        return 0.05;
    }

    double AtTheRetry() {
        // m_triesHere already includes the attempt just lost. With tries at 3, the dialog is
        // answered with a retry after the first and second loss and with giving up after the
        // third.
        const bool again = m_triesHere < m_options.tries && Lives() > 0;
        if (!TapNamed(m_h, *m_top, again ? kRetry : kGiveUp)) {
            return 1.0;
        }
        if (!again) {
            // Set only once the give-up tap has landed; Over then lets the run go on until the map
            // is on top.
            m_report.stopped = "level " + std::to_string(m_level) + " not won in " + std::to_string(m_triesHere) +
                               (m_triesHere == 1 ? " try" : " tries") + (Lives() > 0 ? "" : ", no lives left");
        }
        return 0.5;
    }

    void StartAttempt(int level) {
        // Tries are counted per level: moving from level 7 to 8 starts again at 1, while a retry
        // of 7 goes from 1 to 2.
        if (level != m_level) {
            m_triesHere = 0;
        }
        m_level = level;
        ++m_triesHere;
        m_attempt = LevelPlay{};
        m_attempt->level = level;
        m_attemptGameStart = Now();
        m_attemptWallStart = Clock::now();
    }

    void EndAttempt(bool won) {
        // The result dialogs can be looked at several times, and only the first look finds an open
        // attempt.
        if (!m_attempt) {
            return;
        }
        const GameLogic* logic = GameLogic::Instance();
        m_attempt->won = won;
        m_attempt->stars = won && logic != nullptr ? logic->Star() : 0;
        m_attempt->gameSeconds = Now() - m_attemptGameStart;
        m_attempt->wallSeconds = std::chrono::duration<double>(Clock::now() - m_attemptWallStart).count();
        m_report.plays.push_back(*m_attempt);
        m_attempt.reset();
        // The goal is a range from the first level: starting at 5 with 3 levels to win, it is
        // reached by winning 7. Without a first level from the map there is no range to measure
        // against.
        if (won && m_firstLevel > 0 && m_level >= m_firstLevel + m_options.levels - 1) {
            m_finished = true;
        }
    }

    PlayerOptions m_options;
    std::ostream& m_log;
    GameHarness m_h;
    PlayReport m_report;
    // Good only until the next harness step; Watch sets it anew, and it is null when nothing but
    // toasts is shown.
    Framework::UIForm* m_top = nullptr;
    std::string m_shownNames; // "A, B", the one on top first
    bool m_levelShown = false;
    // Matches no form name, not even the empty one for nothing on top, so the first Watch sees a
    // change and starts the stuck clock.
    std::string m_topName = "(start)";
    double m_progress = 0.0; // when the form on top last changed or a shot left
    double m_nextTry = 0.0;
    double m_twoScreensSince = -1.0;
    int m_firstLevel = 0;
    int m_level = 0;
    int m_triesHere = 0;
    bool m_finished = false;
    // Empty between attempts: StartAttempt fills it and EndAttempt moves its content to the
    // report.
    std::optional<LevelPlay> m_attempt;
    double m_attemptGameStart = 0.0;
    Clock::time_point m_attemptWallStart;
};

} // namespace

PlayReport GamePlayer::Play(const PlayerOptions& options, std::ostream& log) {
    // Seeded before the session builds its harness, so the start of the game comes after the seed
    // is set.
    Engine::Random::Seed(options.seed);
    Session session(options, log);
    return session.Play();
}

void GamePlayer::Print(const PlayReport& report, std::ostream& out) {
    char line[128];
    out << "level  result  shots  stars  game time  wall time\n";
    int won = 0;
    for (const LevelPlay& p : report.plays) {
        // The column widths match the header above, and snprintf cuts a line that would not fit
        // the buffer.
        std::snprintf(line, sizeof line, "%5d  %-6s  %5d  %5d  %7.1f s  %7.2f s\n", p.level, p.won ? "won" : "lost",
                      p.shots, p.stars, p.gameSeconds, p.wallSeconds);
        out << line;
        won += p.won ? 1 : 0;
    }
    std::snprintf(line, sizeof line, "%d won, %d lost; game time %.1f s, wall time %.2f s\n", won,
                  static_cast<int>(report.plays.size()) - won, report.gameSeconds, report.wallSeconds);
    out << line;
    if (!report.stopped.empty()) {
        out << "stopped: " << report.stopped << '\n';
    }
    if (!report.deadEnd.empty()) {
        out << "dead end: " << report.deadEnd << '\n';
    }
}

int GamePlayer::Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    PlayerOptions options;
    std::string dataDir;
    CLI::App app{"Plays the game headless through its real screens and reports each level."};
    app.add_option("--levels", options.levels, "levels to win, from the one the save stands on")
        ->check(CLI::Range(1, 1000));
    app.add_option("--data-dir", dataDir, "the game's data folder (default: a fresh one, removed afterwards)");
    app.add_option("--seed", options.seed, "seed of the game's random source");
    app.add_option("--tries", options.tries, "attempts at a level before giving up")->check(CLI::Range(1, 100));
    app.add_flag("--verbose", options.verbose, "the game's log, and each form as it comes on top");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives here as a parse error, but with exit code 0; every other
        // parse error is turned into 2.
        return app.exit(e, out, err) == 0 ? 0 : 2;
    }
    options.dataDir = dataDir;
    // The log goes to err, which keeps the table on out free of it.
    const PlayReport report = Play(options, err);
    Print(report, out);
    // Only a dead end gives 1. A player who gave up or ran out of lives still ends with 0, as the
    // game itself did not get stuck.
    return report.deadEnd.empty() ? 0 : 1;
}

} // namespace Korvani::Plinthra
