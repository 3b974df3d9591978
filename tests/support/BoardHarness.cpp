/*
 * Runs the real game without a player and gives tests a board they can fill, shoot at and read
 * back as text. Construction brings the game to rest with its start-up forms closed and the needed
 * tables loaded; after that a test enters a level or a fixture board. Shots then go one of two
 * ways: straight through the game logic to a chosen cell, or as pointer input that the level
 * screen aims and flies. The random generator is seeded again at each level entry and restart, so
 * the same steps repeat. The game logic is a singleton shared by the harnesses of one process.
 */
#include "support/BoardHarness.h"

#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRGuide.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DataTableExtension.h"
#include "frame/procedure/ProcedureLogin.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/GameForm.h"
#include "platform/art/ArtLibrary.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Random.h"
#include "platform/core/TypeName.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/Procedure.h"
#include "platform/framework/UIComponent.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Sprite.h"
#include "playerdata/LoginForm.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace Plinthra::Test {
namespace KP = Korvani::Plinthra;

// Exists only when a renderer does. It owns the drawn images and the sprites made from them, but
// only borrows the renderer, which belongs to the game's runtime.
struct BoardHarness::Art {
    Engine::ArtLibrary library;
    Engine::Renderer* renderer = nullptr;
    // The transparent comparison lets a string_view be looked up without building a string first.
    std::map<std::string, Engine::SpritePtr, std::less<>> made;
};

BoardHarness::BoardHarness(BoardHarnessOptions options, std::filesystem::path dataDir) : m_options(options) {
    HarnessOptions h;
    h.render = m_options.render;
    h.quietLog = m_options.quietLog;
    h.fixedDelta = m_options.fixedDelta;
    h.dataDir = std::move(dataDir);
    m_game = std::make_unique<GameHarness>(h);
    // Rendering may be asked for and still give no renderer. The art is then left out, and m_art
    // stays null, which the destructor checks.
    if (m_options.render && m_game->runtime().renderer() != nullptr) {
        m_art = std::make_unique<Art>();
        m_art->renderer = m_game->runtime().renderer();
        const auto assets = Engine::DataFolder::AssetPath();
        std::string error;
        if (!m_art->library.Load(assets / "art", assets / "fonts", &error)) {
            ADD_FAILURE() << "art did not load: " << error;
        } else {
            m_art->library.DrawAll(1.0f);
            // The provider outlives this scope, so it captures the plain pointer. That stays valid
            // because m_art lives until the destructor, which resets the provider first.
            Art* art = m_art.get();
            Engine::SpriteProvider::Set([art](std::string_view key) -> Engine::SpritePtr {
                if (auto it = art->made.find(key); it != art->made.end()) {
                    return it->second;
                }
                const Engine::ArtImage* image = art->library.Image(key);
                // A key without an image gives null and is not remembered, so it is looked up
                // again on the next request.
                if (image == nullptr || image->Empty()) {
                    return nullptr;
                }
                auto sprite = Engine::Sprite::FromPixels(std::string(key), *art->renderer, image->width, image->height,
                                                         image->rgba.data());
                // Kept so that later requests for the key share one sprite instead of creating
                // another from the same pixels.
                art->made.emplace(std::string(key), sprite);
                return sprite;
            });
        }
    }
    // The level screen opens through the form manager: let start-up load the form table and come to rest at
    // the login screen, then put its forms away so only the level's forms are up.
    const bool atLogin = m_game->StepUntil(
        [] {
            auto* procedure = KP::GameEntry::Procedure;
            return procedure != nullptr && procedure->Manager().IsCurrent<KP::ProcedureLogin>() &&
                   KP::UIExtension::GetUIForm(KP::GameEntry::UI, KP::UIFormId::LoginForm) != nullptr;
        },
        600);
    EXPECT_TRUE(atLogin) << "start-up did not reach the login screen";
    // Starts as true so that a harness which stays at the login screen can still become ready.
    bool inMain = true;
    if (atLogin && m_options.pastLogin) {
        // An earlier game in this process may have left the mask's count up.
        KP::MaskForm::ResetCount();
        m_game->Step(30); // the login screen's fade-in
        auto* login =
            dynamic_cast<KP::LoginForm*>(KP::UIExtension::GetUIForm(KP::GameEntry::UI, KP::UIFormId::LoginForm));
        // The chain stops at its first failure: no tap without a button, and no wait for the map
        // unless the tap went through.
        inMain = login != nullptr && login->loginBtn() != nullptr && m_game->TapOn(login->loginBtn()->gameObject()) &&
                 m_game->StepUntil([] { return KP::ProcedureMain::IsInMain(); }, 600);
        EXPECT_TRUE(inMain) << "the play button did not lead to the map";
        m_game->Step(10);
    }
    if (KP::GameEntry::UI != nullptr) {
        KP::GameEntry::UI->CloseAllLoadedUIForms();
    }
    m_game->Step(2);
    // Settle waits for this count to reach zero, so one left by the forms just closed would hold
    // each later wait to its frame limit.
    KP::MaskForm::ResetCount();
    // The tables are requested only when start-up got where it should, so a failed start does not
    // also wait for them.
    m_ready = atLogin && inMain && LoadTables();
    // Subscribing last keeps the events of start-up out of the counts.
    Listen<KP::GameFormBallNumChangeEventArgs, KP::GameFormChargeSkillEventArgs, KP::GameFormCollectAnimalEventArgs,
           KP::GameFormCollectStarEventArgs, KP::GameFormEmptyAllSkillsEventArgs, KP::GameFormFillSkillEventArgs,
           KP::GameFormGameEndEventArgs, KP::GameFormMoveBubbleEventArgs, KP::GameFormPurchaseContinueEventArgs,
           KP::GameFormSetBallNumEventArgs, KP::GameFormShootLaunchBubbleEventArgs, KP::GameFormShowComboEventArgs,
           KP::GameFormShowDeathEventArgs, KP::GameFormShowExtraScoreEventArgs>();
}

// The fold makes one subscription for each listed event type, and each handler counts under its
// own type's full name. A type missing from the constructor's list always counts as zero.
template <class... Events> void BoardHarness::Listen() {
    (m_subscriptions.On<Events>([this](void*, Events&) { ++m_events[Engine::TypeName<Events>()]; }), ...);
}

int BoardHarness::EventCount(const std::string& name) const {
    for (const auto& [key, count] : m_events) {
        // Accepts the full name or its last part. The colons belong to the match, so
        // GameEndEventArgs does not match a key ending in ::GameFormGameEndEventArgs.
        if (key == name || key.ends_with("::" + name)) {
            return count;
        }
    }
    return 0;
}

std::map<std::string, int> BoardHarness::Events() const {
    std::map<std::string, int> out;
    for (const auto& [key, count] : m_events) {
        const auto at = key.rfind("::");
        // Drops everything up to the last pair of colons. Adding instead of assigning keeps both
        // counts should two namespaces hold the same name.
        out[at == std::string::npos ? key : key.substr(at + 2)] += count;
    }
    return out;
}

// Writes the level as JSON and lets the game's parser read it, so a fixture is built the way level
// text is. The mode goes into the text as it stands and must need no escaping.
KP::LevelData BoardHarness::Fixture(const std::vector<std::vector<int>>& rows, std::vector<int> order,
                                    const std::string& mode, int goal, int shots) {
    std::string map;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows alternate between 12 and 11 cells. A short row is filled with zeros and a long one
        // is cut: {2, 2, 0, 0, 0, 3} as row 0 becomes those six codes and six zeros.
        const std::size_t width = r % 2 == 0 ? 12 : 11;
        for (std::size_t c = 0; c < width; ++c) {
            map += (map.empty() ? "" : ",") + std::to_string(c < rows[r].size() ? rows[r][c] : 0);
        }
    }
    std::string sequence;
    for (const int code : order) {
        sequence += (sequence.empty() ? "" : ",") + std::to_string(code);
    }
    const std::string text = R"({"Level":1,"GameMode":")" + mode + R"(","BallNum":)" + std::to_string(shots) +
                             R"(,"GoalNum":)" + std::to_string(goal) +
                             R"(,"ColorNum":3,"Star1Score":100,"Star2Score":300,"Star3Score":600,"TotalRow":)" +
                             std::to_string(rows.size()) + R"(,"Skill":[0,0,0,0],"SkillChargeNum":[10,12,14,16],)" +
                             R"("BubbleMap":[)" + map + R"(],"BubbleOrder":[)" + sequence + "]}";
    std::string error;
    auto level = KP::LevelData::Parse(text, &error);
    EXPECT_TRUE(level) << error;
    // A text that does not parse is recorded as a failure, and the caller gets a default level
    // instead of a missing value.
    return level ? *level : KP::LevelData{};
}

KP::LevelData BoardHarness::PairFixture(std::vector<int> skills, std::vector<int> charges) {
    // Two 1s lie at the left edge and a 3 at column 11, the last cell of the row. The listed shots
    // are only 2s and 3s, so none of them matches the pair.
    KP::LevelData level = Fixture({{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}}, {2, 3, 2, 3, 2}, "Pet", 5, 20);
    level.Skill = std::move(skills);
    level.SkillChargeNum = std::move(charges);
    return level;
}

// Opens level 1 the normal way first, so that the level screen exists, then replaces its data and
// restarts to build the given board.
bool BoardHarness::EnterBoard(const KP::LevelData& level) {
    if (!EnterLevel(1)) {
        return false;
    }
    logic().UseLevelData(level);
    const bool rebuilt = Restart() && m_game->StepUntil([&] { return logic().ReadyBubble() != nullptr; }, 30);
    m_game->StepSeconds(0.3f); // the smoke clouds' delay holds the mask
    // Short of the map, the popup queue does not run, so a notice left in it would hold this wait
    // for all its frames.
    if (m_options.pastLogin) {
        // As a player would, wait for the level's start queue (goal banner, notices) before the first shot.
        (void)m_game->StepUntil(
            [] {
                auto* queue = KP::UIFormStateManger::Instance();
                return queue == nullptr || (queue->CurrState() == nullptr && queue->PendingCount() == 0);
            },
            900);
    }
    // Cleared last, so a test counts only what happens after its board is ready.
    ClearEvents();
    return rebuilt;
}

// Puts the shot straight into the given cell, with no aim or flight. A refused shot ends here as a
// failure, and nothing is attached.
void BoardHarness::Shoot(int row, int col) {
    ASSERT_TRUE(Fire()) << "the board refused the shot";
    AttachShot(row, col);
}

bool BoardHarness::Settle(int maxFrames) {
    return m_game->StepUntil(
        [&] {
            // At rest means nothing being removed, dropped or pushed by a hit, and no mask up.
            // False after the frame limit means something was still going on.
            return logic().RemoveCount() == 0 && logic().DroppingBubbleCount() <= 0 &&
                   logic().BubbleHitMoveCount() <= 0 && KP::MaskForm::ShowCount() <= 0;
        },
        maxFrames);
}

// The game is shut down while the sprite provider still works, so forms that close can still ask
// for sprites.
BoardHarness::~BoardHarness() {
    m_game->Shutdown();
    // The start-up screens' endless tweens would otherwise wait for the next run's first frame to go.
    Engine::Tweens::KillAll();
    if (m_art) {
        // The provider's function points into m_art, so it is taken away before the sprites and
        // the art go.
        Engine::SpriteProvider::Reset();
        m_art->made.clear();
    }
}

// Loading answers through events, so the call requests the tables, then steps the game until both
// have arrived or one has failed.
bool BoardHarness::LoadTables() {
    auto* tables = KP::GameEntry::DataTable;
    if (tables == nullptr) {
        ADD_FAILURE() << "the game did not publish its data tables";
        return false;
    }
    std::set<std::string> loaded;
    bool failed = false;
    Framework::EventSubscriptions events;
    events.On<Framework::LoadDataTableSuccessEventArgs>(
        [&loaded, this](void*, Framework::LoadDataTableSuccessEventArgs& e) {
            // The harness passes itself as user data, which separates its own requests from tables
            // the game loads at the same time.
            if (e.UserData == this) {
                loaded.insert(e.DataTableAssetName);
            }
        });
    events.On<Framework::LoadDataTableFailureEventArgs>(
        [&failed, this](void*, Framework::LoadDataTableFailureEventArgs& e) {
            if (e.UserData == this) {
                failed = true;
            }
        });
    const std::vector<std::string> names = {"Level", "Scene"};
    for (const auto& name : names) {
        KP::DataTableExtension::LoadDataTable(tables, name, KP::AssetUtility::GetDataTableAsset(name, true), this);
    }
    // A failure ends the wait at once instead of using up the frames. The size is compared with
    // the list, so a further name there is waited for as well.
    const bool done = m_game->StepUntil([&] { return failed || loaded.size() == names.size(); }, 120);
    EXPECT_TRUE(done && !failed) << "the level and scene tables did not load";
    return done && !failed;
}

KP::GameLogic& BoardHarness::logic() const {
    return *KP::GameLogic::Instance();
}

KP::GameForm* BoardHarness::form() const {
    return KP::GameForm::Current();
}

bool BoardHarness::EnterLevel(int level) {
    // The map would be between two levels: the screen of the last one is closed first.
    if (form() != nullptr) {
        KP::UIExtension::CloseUIForm(KP::GameEntry::UI, KP::UIFormId::GameForm);
    }
    // Seeded just before the level is built, so the same level and seed give the same random draws
    // each time.
    Engine::Random::Seed(m_options.seed);
    logic().EnterGame(level);
    // Both are needed: the screen can be open before there is a bubble to shoot.
    const bool entered = m_game->StepUntil([&] { return form() != nullptr && logic().ReadyBubble() != nullptr; }, 120);
    // The popup queue runs only on the map's procedure: the level-start notices never come here, so the
    // harness turns touch on as their end would.
    logic().EnableTouch();
    return entered;
}

// Uses the same seed as EnterLevel, so a restart does not depend on how many draws the play before
// it made.
bool BoardHarness::Restart() {
    Engine::Random::Seed(m_options.seed);
    logic().RestartGame();
    // The screen rebuilds one update later, when it hears the restart.
    const bool rebuilt = m_game->StepUntil([&] { return !logic().BubbleInfo().empty(); }, 30);
    m_game->Step(1);
    logic().EnableTouch();
    return rebuilt;
}

// Carries out a launch by hand in the order the logic needs: shoot, spend the ball, bring up the
// next bubble, refill the queue, end the launch. The flight is left out, so AttachShot must
// follow.
bool BoardHarness::Fire() {
    KP::GameLogic& l = logic();
    KP::Bubble* ready = l.ReadyBubble();
    // A refusal comes before any change, so the board and the count stay as they were.
    if (!l.CanUseBooster() || ready == nullptr) {
        return false;
    }
    ready->Alive(true);
    l.IceBreakEffectPlayed = false;
    l.Shoot();
    l.DecreaseBubble();
    KP::GameForm* screen = form();
    // The count has already gone down and includes the bubble now ready. From 3 balls, 2 are left,
    // so one more bubble is created to wait; from 2 balls, 1 is left and none is. With
    // ThreeBallUsed, one more ball must remain.
    if (l.LaunchBubble() && l.BallNum() > (l.ThreeBallUsed ? 2 : 1) && screen != nullptr) {
        l.CreateWaitBubble(screen->Slot(1), screen->Slot(2));
    }
    // The next bubble moves from its waiting place into the launcher's slot at full size. After
    // the last ball there is none to move.
    if (KP::Bubble* next = l.ReadyBubble(); next != nullptr && screen != nullptr) {
        next->gameObject()->SetParent(screen->Slot(0), false);
        next->SetScale(1.0f);
    }
    l.LaunchBubbleEnd();
    return true;
}

void BoardHarness::AttachShot(int row, int col) {
    // Lowered first, because a raised flag stands for a shot still on its way, as the wait in
    // AimAndRelease reads it.
    logic().BubbleShot = false;
    logic().AttachShootBubble(row, col);
}

// Needs a second ball and a ready bubble that may be switched. No ball is spent, so the count
// stays the same.
bool BoardHarness::Swap() {
    KP::GameLogic& l = logic();
    KP::Bubble* old = l.ReadyBubble();
    if (l.BallNum() <= 1 || old == nullptr || !old->BubbleSwitchable()) {
        return false;
    }
    if (!l.LaunchBubble()) {
        return false;
    }
    // The old bubble goes back into the queue only after the next one has come up, which is why
    // its pointer was taken beforehand.
    l.AddBubble(old);
    l.LaunchBubbleEnd();
    return true;
}

// Gives the default point when there is no ready bubble or no level screen. A screen without a
// canvas falls back to the default camera view.
Engine::Vec2 BoardHarness::LauncherScreenPoint() const {
    const KP::Bubble* ready = logic().ReadyBubble();
    if (ready == nullptr || form() == nullptr) {
        return {};
    }
    auto* canvas = form()->gameObject()->GetComponent<Engine::Canvas>();
    return canvas != nullptr ? canvas->rootCanvas()->view().WorldToScreen(ready->transform().position())
                             : Engine::CameraView::Default().WorldToScreen(ready->transform().position());
}

// Zero degrees points straight up and positive angles lean right. From (300, 900), 30 degrees at
// distance 200 gives about (400, 727): sine moves x by 100, cosine moves y by 173.
Engine::Vec2 BoardHarness::AimPoint(float degrees, float distance) const {
    const Engine::Vec2 p = LauncherScreenPoint();
    const double a = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    // Screen y grows downwards.
    return {p.x + static_cast<float>(std::sin(a)) * distance, p.y - static_cast<float>(std::cos(a)) * distance};
}

// Sweeps the aim from the left limit to the right one and keeps, for each cell a traced shot would
// reach, a screen point that aims there. Nothing is fired.
std::map<std::pair<int, int>, Engine::Vec2> BoardHarness::ReachableByAim(float stepDegrees) const {
    std::map<std::pair<int, int>, Engine::Vec2> cells;
    const KP::GameForm* screen = form();
    // Written as a negated comparison so that a NaN step is turned away along with zero and
    // negative ones, which could not drive the sweep.
    if (screen == nullptr || !(stepDegrees > 0.0f)) {
        return cells;
    }
    // The cast rounds down, so the sweep never passes the right limit but may stop short of it: a
    // limit of 80 with steps of 3 gives 53 steps and ends at 79.
    const auto steps = static_cast<int>(2.0f * KP::GameForm::kMaxAimAngle / stepDegrees);
    for (int i = 0; i <= steps; ++i) {
        const float degrees = -KP::GameForm::kMaxAimAngle + static_cast<float>(i) * stepDegrees;
        const Engine::Vec2 at = AimPoint(degrees);
        if (const KP::AimPath path = screen->TraceAim(at); path.ok) {
            // Emplace keeps the first entry, so a cell reached from several angles holds the
            // leftmost of them.
            cells.emplace(std::pair{path.row, path.col}, at);
        }
    }
    return cells;
}

// True means the whole shot went through: released, flown, landed and settled. False covers an
// empty path, no screen, a refused shot and a wait that ran out.
bool BoardHarness::AimAndRelease(const std::vector<Engine::Vec2>& screenPath, int maxFrames) {
    if (screenPath.empty() || form() == nullptr) {
        return false;
    }
    const int before = logic().BallNum();
    m_game->PointerDown(screenPath.front().x, screenPath.front().y);
    m_game->Step(1);
    // One frame for each point, so the screen sees the drag pass through all of them and not just
    // its end.
    for (std::size_t i = 1; i < screenPath.size(); ++i) {
        m_game->PointerMove(screenPath[i].x, screenPath[i].y);
        m_game->Step(1);
    }
    m_game->PointerUp(screenPath.back().x, screenPath.back().y);
    m_game->Step(1);
    // A count that has not dropped after the release means the screen took the gesture as no shot.
    if (logic().BallNum() >= before) {
        return false;
    }
    const bool landed = m_game->StepUntil(
        [&] {
            const KP::GameForm* screen = form();
            // A shot can end the level and close the screen, which also counts as landed. Settle
            // then gets the full frame limit again, so the two waits together may take twice
            // maxFrames.
            return screen == nullptr || (!screen->ShotFlying() && !logic().BubbleShot);
        },
        maxFrames);
    return landed && Settle(maxFrames);
}

std::string Describe(const KP::Bubble* bubble) {
    if (bubble == nullptr) {
        return ".";
    }
    return bubble->BubbleType() + ":" + std::to_string(bubble->Color());
}

// Writes one line for each row, using the logic's own width for that row, with a dot for each
// empty cell. Equal boards therefore give equal texts.
std::string BoardHarness::BoardText() const {
    std::string text;
    const auto& rows = logic().BubbleInfo();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < KP::GameLogic::GetColNum(r); ++c) {
            text += Describe(logic().GetBubble(r, c)) + " ";
        }
        text += "\n";
    }
    return text;
}

// The ready bubble comes first and the waiting ones follow in list order, so a swap changes the
// text even though the same bubbles are there.
std::string BoardHarness::QueueText() const {
    std::string text = "ready " + Describe(logic().ReadyBubble()) + " waiting";
    for (const KP::Bubble* b : logic().ShootBubbleList()) {
        text += " " + Describe(b);
    }
    return text;
}

std::uint64_t BoardHarness::BoardHash() const {
    // FNV-1a over the board and the queue as text.
    std::uint64_t h = 1469598103934665603ull;
    // The bar keeps board and queue apart. The cast stops a negative char from filling the upper
    // bits, and the product is meant to wrap at 64 bits.
    for (const char ch : BoardText() + "|" + QueueText()) {
        h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    }
    return h;
}

bool BoardHarness::Screenshot(const std::filesystem::path& file) {
    // A step first, so that the picture shows changes made since the last frame.
    m_game->Step(1);
    return m_game->runtime().SaveScreenshot(file);
}

// Adds the id of each guide row and each level row to the save's lists. A table that is not loaded
// is skipped without a word, so call this once the harness is ready; a second call would add the
// ids again.
void MarkEveryTutorialSeen() {
    const auto save = KP::UserDataManager::Instance()->GetUserData();
    if (const auto* guides = KP::GameEntry::DataTable->GetDataTable<KP::DRGuide>()) {
        for (const KP::DRGuide* row : guides->GetAllDataRows()) {
            save->UserFinishedTextTeach().push_back(row->Id());
        }
    }
    if (const auto* levels = KP::GameEntry::DataTable->GetDataTable<KP::DRLevel>()) {
        for (const KP::DRLevel* row : levels->GetAllDataRows()) {
            save->UserFinishedGraphTeach().push_back(row->Id());
        }
    }
}

} // namespace Plinthra::Test
