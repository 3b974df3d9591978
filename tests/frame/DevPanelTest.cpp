// The developer panel in the booted game: the pass-code form opens it only for the configured code, which
// never reaches the log; the panel's level, diamond and time-scale rows within their bounds; and while it is
// open nothing is uploaded or reported to analytics, while both work again once it is closed.
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "frame/FrameEvents.h"
#include "frame/GMConfigManager.h"
#include "frame/GMPWForm.h"
#include "frame/GMUI.h"
#include "frame/GameEndType.h"
#include "frame/GameEntry.h"
#include "frame/GameSettings.h"
#include "frame/Global.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/framework/CoreComponents.h"
#include "platform/framework/GameEvent.h"
#include "platform/net/Http.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"
#include "services/analytics/DataAnalyticsManager.h"
#include "support/BoardHarness.h"
#include "support/GameServerFixture.h"

#include "forms/FormsWorld.h"
#include "playerdata/ServerWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace Korvani::Plinthra {
namespace {

using ::Plinthra::Test::FormsWorld;

// Asks the manager anew on each call, so a check sees the save the game holds at that moment and
// not one fetched earlier.
std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

// A failing ASSERT returns from this helper only; the calling test is marked as failed but carries
// on.
void Type(Engine::InputField* field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    field->SetText(text);
}

TEST(DevPanel, OnlyTheConfiguredPassCodeOpensThePanelAndTheCodeIsNeverLogged) {
    FormsWorld world;
    ASSERT_NE(GMConfigManager::instance, nullptr) << "the manager stands on the start scene";
    GameSettingsValues settings = GameSettings::Get();
    // The code from the shipped settings is kept aside to show later that it stops working once
    // another is configured, and that it works again after a reload.
    const std::string shipped = settings.developerPassCode;
    settings.developerPassCode = "mirelo204";
    GameSettings::Set(settings);
    struct LogLines {
        std::vector<std::string> lines;
        // The initialiser subscribes at once and its callback fills lines, so lines has to be
        // declared before token. The category is kept together with the text, so a code leaking
        // through either would be found.
        int token = Engine::Log::Subscribe([this](Engine::LogLevel, std::string_view category, std::string_view text) {
            lines.push_back(std::string(category) + " " + std::string(text));
        });
        ~LogLines() { Engine::Log::Unsubscribe(token); }
    } log;

    struct Case {
        const char* typed;
        bool opens;
    };
    // The wrong entries cover a change of case, a missing last character, a trailing space, an
    // empty field and the code that was replaced. The right one has to come last: it closes the
    // form and makes the panel, after which the checks for a missing panel could no longer hold.
    for (const Case& c : {Case{"MIRELO204", false}, Case{"mirelo20", false}, Case{"mirelo204 ", false}, Case{"", false},
                          Case{shipped.c_str(), false}, Case{"mirelo204", true}}) {
        SCOPED_TRACE(c.typed);
        // A wrong code leaves the form open for another try.
        auto* form = FormsWorld::IsOpen(UIFormId::GMPWForm)
                         ? dynamic_cast<GMPWForm*>(UIExtension::GetUIForm(FormsWorld::UI(), UIFormId::GMPWForm))
                         : world.Open<GMPWForm>(UIFormId::GMPWForm);
        ASSERT_NE(form, nullptr);
        Type(form->input.Get(), c.typed);
        auto* refs = form->GetComponent<Engine::TemplateInstance>();
        refs->Reference<Engine::Button>("confirmBtn")->Invoke();
        // Leaves the form time to close and the panel time to appear before both are checked.
        world.harness.Step(30);
        EXPECT_EQ(FormsWorld::IsOpen(UIFormId::GMPWForm), !c.opens);
        EXPECT_EQ(GMConfigManager::instance->Panel() != nullptr, c.opens);
        EXPECT_EQ(GMConfigManager::IsOpen(), c.opens);
    }
    // Runs after all the attempts, so it covers the lines logged for refused codes as well as for
    // the accepted one.
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("mirelo204"), std::string::npos) << line;
        EXPECT_EQ(line.find(shipped), std::string::npos) << line;
    }
    // Made once; closing it reports the panel closed.
    Engine::GameObject* panel = GMConfigManager::instance->Panel();
    // Hiding the panel does not destroy it. CreateGM() then succeeds again by showing the same
    // object, and IsOpen() follows whether that object is active.
    panel->SetActive(false);
    EXPECT_FALSE(GMConfigManager::IsOpen());
    EXPECT_TRUE(GMConfigManager::instance->CreateGM());
    EXPECT_EQ(GMConfigManager::instance->Panel(), panel);
    EXPECT_TRUE(GMConfigManager::IsOpen());
    // Loading the settings for a run replaces the test's code with the shipped one. After Reset()
    // even that one is refused, so with no code configured the panel stays shut.
    ASSERT_TRUE(GameSettings::LoadForRun());
    EXPECT_TRUE(GMConfigManager::CheckPassCode(shipped)) << "the shipped configuration keeps its code";
    GameSettings::Reset();
    EXPECT_FALSE(GMConfigManager::CheckPassCode(shipped)) << "no code is built in";
    // Comparing with an empty list, instead of testing for emptiness, prints the collected errors
    // when the check fails.
    EXPECT_EQ(world.errors, std::vector<std::string>{}) << "the form and the panel build from their templates";
}

TEST(DevPanel, TheKeyboardFillsThePassCodeField) {
    FormsWorld world;
    ASSERT_NE(GMConfigManager::instance, nullptr);
    GameSettingsValues settings = GameSettings::Get();
    settings.developerPassCode = "mirelo204";
    GameSettings::Set(settings);
    auto* form = world.Open<GMPWForm>(UIFormId::GMPWForm);
    ASSERT_NE(form, nullptr);
    world.harness.Step(30);
    Engine::InputField* field = form->input.Get();
    ASSERT_NE(field, nullptr);
    Engine::Label* shown = field->textComponent.Get();
    ASSERT_NE(shown, nullptr);

    // Nothing is typed into a field that was never tapped.
    world.harness.TypeText("x");
    world.harness.Step();
    EXPECT_EQ(field->text(), "");

    // The tap goes through the harness like a player's touch, and that is what gives the field its
    // focus.
    ASSERT_TRUE(world.harness.TapOn(field->gameObject()));
    ASSERT_TRUE(field->isFocused());
    struct Keys {
        const char* typed; // empty: Backspace
        const char* after;
    };
    // The entries build on each other: "mir" and "elo20" give "mirelo20", two Backspaces leave
    // "mirelo", and "204" completes the code. Each Backspace therefore has to remove exactly one
    // character.
    for (const Keys& k : {Keys{"mir", "mir"}, Keys{"elo20", "mirelo20"}, Keys{"", "mirelo2"}, Keys{"", "mirelo"},
                          Keys{"204", "mirelo204"}}) {
        if (*k.typed != 0) {
            world.harness.TypeText(k.typed);
        } else {
            world.harness.PressKey(Engine::Key::Backspace);
        }
        world.harness.Step();
        EXPECT_EQ(field->text(), k.after);
        // What the player sees in the field, masked or not, has one character per typed one.
        EXPECT_EQ(shown->text.size(), std::string(k.after).size()) << shown->text;
    }
    // Enter ends the edit; later typing goes nowhere, and the code opens the panel.
    world.harness.PressKey(Engine::Key::Enter);
    world.harness.Step();
    EXPECT_FALSE(field->isFocused());
    // The field has lost its focus through Enter, so this digit must not be added; otherwise the
    // code would be wrong by the time the button is pressed.
    world.harness.TypeText("9");
    world.harness.Step();
    EXPECT_EQ(field->text(), "mirelo204");
    form->GetComponent<Engine::TemplateInstance>()->Reference<Engine::Button>("confirmBtn")->Invoke();
    world.harness.Step(30);
    EXPECT_NE(GMConfigManager::instance->Panel(), nullptr);
    EXPECT_FALSE(FormsWorld::IsOpen(UIFormId::GMPWForm));
    GameSettings::Reset();
}

TEST(DevPanel, OpeningTheDebuggerWindowMakesThePanelOnce) {
    FormsWorld world;
    ASSERT_NE(GameEntry::Debugger, nullptr);
    world.harness.Step(5);
    EXPECT_EQ(GMConfigManager::instance->Panel(), nullptr) << "hidden until asked for";
    // Setting the flag stands for opening the debugger window. The panel follows within some
    // frames, hence the wait of up to 30 steps.
    GameEntry::Debugger->activeWindow = true;
    ASSERT_TRUE(world.harness.StepUntil([] { return GMConfigManager::instance->Panel() != nullptr; }, 30));
    Engine::GameObject* panel = GMConfigManager::instance->Panel();
    EXPECT_TRUE(GMConfigManager::IsOpen());
    panel->SetActive(false);
    // The window flag is still set here. If each frame with the window open showed the panel
    // again, these ten steps would bring it back.
    world.harness.Step(10);
    EXPECT_EQ(GMConfigManager::instance->Panel(), panel) << "the route runs once a run";
    EXPECT_FALSE(GMConfigManager::IsOpen());
    // The debugger component is reached through a static, so the flag is cleared before the test
    // ends.
    GameEntry::Debugger->activeWindow = false;
}

// The booted game with the panel already made. The order of the members matters: the world is
// built before the constructor body uses it, and the subscriptions, declared last, are dropped
// first, while the counter and the world they depend on still exist.
struct PanelWorld {
    FormsWorld world;
    GMUI* ui = nullptr;
    int refreshes = 0;
    Framework::EventSubscriptions subscriptions;

    PanelWorld() {
        // A constructor cannot use ASSERT, so a failure leaves ui null and each test has to check
        // it before anything else.
        if (GMConfigManager::instance == nullptr || !GMConfigManager::instance->CreateGM()) {
            return;
        }
        ui = GMConfigManager::instance->Panel()->GetComponent<GMUI>();
        subscriptions.On<MainFormRefreshUserPosGMEventArgs>(
            [this](void*, MainFormRefreshUserPosGMEventArgs&) { ++refreshes; });
    }
    // Types into a row and presses its button, as a tester does.
    void Press(const Engine::WeakRef<Engine::InputField>& input, const Engine::WeakRef<Engine::Button>& button,
               const std::string& text) {
        Type(input.Get(), text);
        // Reached even if Type() has failed, because its ASSERT ends only that helper.
        ASSERT_NE(button.Get(), nullptr);
        button->Invoke();
        world.harness.Step(2);
    }
};

TEST(DevPanel, LevelRowSetsTheLevelAndStarsWithinTheLevelsThereAre) {
    PanelWorld p;
    ASSERT_NE(p.ui, nullptr);
    // The rows lie under "BG", which the panel's own button brings up.
    Engine::GameObject* rows = p.ui->gameObject()->FindChild("BG");
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->activeSelf()) << "the rows start hidden";
    p.ui->gameObject()->FindChild("Button")->GetComponent<Engine::Button>()->Invoke();
    EXPECT_TRUE(rows->activeSelf());

    const int maxLevel = LevelManager::Instance()->GetMaxLevel();
    ASSERT_GE(maxLevel, 2);
    // Keeps the target valid with fewer than ten levels. The check above for at least two levels
    // makes sure that one level lies below the target.
    const int target = std::min(10, maxLevel);
    // One star each, so the three stars set by the row can be told from what was there before.
    // Level and stars are written straight to the save here, without the row's limits.
    UserData::IntMap stars;
    for (int level = 1; level <= 15; ++level) {
        stars[std::to_string(level)] = 1;
    }
    Save()->Star(stars);
    Save()->Level(15);
    // The refused inputs are those below 1, the first number past the last level, and texts that
    // are not a number from end to end: "5x" and " 5" would pass a lenient parser. A refused input
    // must change neither level nor stars and must not refresh the map.
    for (const std::string& refused : {std::string("0"), std::string("-3"), std::to_string(maxLevel + 1),
                                       std::string("abc"), std::string("5x"), std::string(" 5"), std::string("")}) {
        SCOPED_TRACE(refused);
        p.Press(p.ui->levelIpt, p.ui->levelBtn, refused);
        EXPECT_EQ(Save()->Level(), 15);
        EXPECT_EQ(Save()->Star(), stars);
        EXPECT_EQ(p.refreshes, 0);
    }

    p.Press(p.ui->levelIpt, p.ui->levelBtn, std::to_string(target));
    EXPECT_EQ(Save()->Level(), target);
    // With a target of 10, levels 1 to 9 end with three stars, and the entries for 10 to 15 are
    // removed, not set to zero.
    for (int level = 1; level <= 15; ++level) {
        // The iterator is compared with end() from a separate call, which is only valid as long as
        // Star() hands out the same stored map each time.
        const auto it = Save()->Star().find(std::to_string(level));
        if (level < target) {
            ASSERT_NE(it, Save()->Star().end()) << level;
            EXPECT_EQ(it->second, 3) << level;
        } else {
            EXPECT_EQ(it, Save()->Star().end()) << level;
        }
    }
    EXPECT_EQ(p.refreshes, 1) << "the map moves its marker";
}

TEST(DevPanel, DiamondAndTimeScaleRowsTakeOnlyWhatTheyCan) {
    PanelWorld p;
    ASSERT_NE(p.ui, nullptr);
    Save()->Gold(100);
    struct Gold {
        const char* typed;
        int after;
    };
    // The amount is added to the balance, and each entry starts from the result of the one before:
    // 100 + 50 = 150, then 150 - 30 = 120. "-1000" would take the balance below zero and is
    // refused as a whole, not cut to zero. An empty field changes nothing.
    for (const Gold& g : {Gold{"x", 100}, Gold{"-1000", 100}, Gold{"50", 150}, Gold{"-30", 120}, Gold{"", 120}}) {
        SCOPED_TRACE(g.typed);
        p.Press(p.ui->goldIpt, p.ui->goldBtn, g.typed);
        EXPECT_EQ(Save()->Gold(), g.after);
    }

    struct Scale {
        const char* typed;
        float after;
    };
    // The number replaces the scale and is not added to it. "nan" and "inf" are refused although
    // common parsers accept them as floats, and so is a negative scale, while zero is allowed and
    // stops time.
    for (const Scale& s : {Scale{"2", 2.0f}, Scale{"-1", 2.0f}, Scale{"nan", 2.0f}, Scale{"inf", 2.0f},
                           Scale{"fast", 2.0f}, Scale{"0.5", 0.5f}, Scale{"0", 0.0f}}) {
        SCOPED_TRACE(s.typed);
        p.Press(p.ui->timeScaleIpt, p.ui->timeScaleBtn, s.typed);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), s.after);
    }
    // The last entry left the global scale at zero, which would hold up scaled time in whatever
    // runs next.
    Engine::Time::SetTimeScale(1.0f);
}

// Gives the shared server fixture a suite name of its own.
class DevPanelUpload : public ::Plinthra::Test::ServerWorld {};

TEST_F(DevPanelUpload, UploadsAreRefusedOnlyWhileThePanelIsOpen) {
    // The manager and panel are put together by hand, with the one input field that OnClickGold()
    // reads. An active child named "GM" is enough for IsOpen() to be true, without a call to
    // CreateGM().
    auto* manager = Engine::GameObject::Create("GMConfigManager")->AddComponent<GMConfigManager>();
    Engine::GameObject* panel = Engine::GameObject::Create("GM", manager->gameObject());
    auto* ui = panel->AddComponent<GMUI>();
    auto* goldInput = Engine::GameObject::Create("goldIpt", panel)->AddComponent<Engine::InputField>();
    ui->goldIpt = goldInput;
    EXPECT_TRUE(GMConfigManager::IsOpen());

    struct Case {
        const char* name;
        bool changeThroughPanel;
        bool panelOpen;
        bool uploaded;
    };
    // The cases run in order on the same save, so the third leaves a change made while uploads
    // were refused, and the fourth shows that neither this nor a new change holds up the upload
    // once the panel is closed.
    for (const Case& c : {Case{"an untouched save goes up", false, false, true},
                          Case{"nothing goes up while the panel is open", false, true, false},
                          Case{"nor after a change with the panel still open", true, true, false},
                          Case{"a save changed through the panel goes up once the panel is closed", true, false, true},
                          Case{"and on later uploads", false, false, true}}) {
        SCOPED_TRACE(c.name);
        // The panel is active while the change is made, as it would be in use; the state under
        // test is set only afterwards, just before the upload.
        panel->SetActive(true);
        if (c.changeThroughPanel) {
            goldInput->SetText("25");
            ui->OnClickGold();
        }
        panel->SetActive(c.panelOpen);
        ASSERT_EQ(GMConfigManager::IsOpen(), c.panelOpen);
        // The server keeps its requests across the cases, so only the difference counts.
        const std::size_t before = server->Requests(::Plinthra::Test::Route::Upload).size();
        std::vector<bool> results;
        UserDataUploader::Instance()->UploadAllData(false, [&results](bool ok) { results.push_back(ok); });
        Settle();
        // A refused upload still answers its callback, exactly once and with false, so a caller
        // that waits for the result is not left hanging.
        EXPECT_EQ(results, std::vector<bool>{c.uploaded});
        EXPECT_EQ(server->Requests(::Plinthra::Test::Route::Upload).size() - before, c.uploaded ? 1u : 0u);
    }
    // Refusal depends only on the panel being open at the time, and no file is left that could
    // carry it over to a later run.
    EXPECT_FALSE(std::filesystem::exists(h->dataDir() / "UserData.gm")) << "the panel leaves no mark on the save";
}

// A won level, played through the board, with the panel open or closed after it was used: the win's upload
// and its analytics report reach the services only with the panel closed.
TEST(DevPanelWonLevel, ReportsAndUploadsNothingWhileThePanelIsOpen) {
    ::Plinthra::Test::GameServerFixture server;
    struct Case {
        const char* name;
        bool panelOpen;
        bool reaches;
    };
    for (const Case& c : {Case{"panel open", true, false}, Case{"panel closed again", false, true}}) {
        SCOPED_TRACE(c.name);
        // Declared before the board, so its destructor runs after the board is gone, on an early
        // exit through ASSERT as well. It shuts down the HTTP client while the server, which lives
        // outside the loop, is still up, and then clears the settings.
        struct Settings {
            ~Settings() {
                Engine::Http::Shutdown();
                GameSettings::Reset();
            }
        } settingsGuard;
        ::Plinthra::Test::BoardHarness board;
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(
            ::Plinthra::Test::BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1)));
        // Starts from default settings and fills in only the test server's address and certificate
        // file, so the win's upload goes to that server.
        GameSettingsValues settings;
        settings.gameServer = server.BaseUrl();
        settings.caBundle = server.CaFile();
        GameSettings::Set(settings);
        std::vector<std::string> reported;
        // Takes the place of the real sender and notes the event names. It refers to the local
        // vector, so it is removed again at the end of the round.
        DataAnalyticsManager::Instance()->SetSender(
            [&reported](AnalyticsEvent event, const AnalyticsProperties&) { reported.emplace_back(ToString(event)); });
        ASSERT_NE(GMConfigManager::instance, nullptr);
        ASSERT_TRUE(GMConfigManager::instance->CreateGM());
        auto* ui = GMConfigManager::instance->Panel()->GetComponent<GMUI>();
        ASSERT_NE(ui, nullptr);
        // The panel is used in both cases, so the only difference between them is whether it is
        // still open when the level is won.
        ui->goldIpt->SetText("40");
        ui->OnClickGold();
        GMConfigManager::instance->Panel()->SetActive(c.panelOpen);
        ASSERT_EQ(GMConfigManager::IsOpen(), c.panelOpen);
        // Taken after the panel was used and before the shot, so uploads that had already arrived
        // are not counted for the win.
        const std::size_t before = server.Requests(::Plinthra::Test::Route::Upload).size();

        board.Shoot(0, 2);
        ASSERT_TRUE(board.game().StepUntil([] { return Global::GameStatus == GameEndType::GameWin; }, 600));
        // The upload goes on the client's threads: give it real time to arrive.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(c.reaches ? 5000 : 700);
        // Leaves as soon as an upload arrives, so the five seconds are spent only on a failure.
        // When none is expected the loop runs its full 700 ms, since an absence can only be shown
        // by waiting. The game is stepped meanwhile, as the upload needs frames as well as real
        // time.
        while (server.Requests(::Plinthra::Test::Route::Upload).size() == before &&
               std::chrono::steady_clock::now() < deadline) {
            board.game().Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A few more frames, so a second upload arriving by then would make the count two and fail
        // the check.
        board.game().Step(3);
        EXPECT_EQ(server.Requests(::Plinthra::Test::Route::Upload).size() - before, c.reaches ? 1u : 0u);
        const bool finishReported = std::find(reported.begin(), reported.end(), "finish_level") != reported.end();
        EXPECT_EQ(finishReported, c.reaches);
        if (!c.reaches) {
            // Stricter than the check for the finish event: with the panel open, other events of
            // the round have to stay away too.
            EXPECT_EQ(reported, std::vector<std::string>{}) << "nothing at all is reported while the panel is open";
        }
        DataAnalyticsManager::Instance()->SetSender(nullptr);
    }
}

} // namespace
} // namespace Korvani::Plinthra
