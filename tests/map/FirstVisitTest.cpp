// A newcomer's first visit, through the real start-up with the shipped (offline) configuration: the play
// button leads to the map with nothing left over it, and however the desktop run ends, the save is on disk.
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/LanguageManager.h"
#include "frame/procedure/ProcedureMain.h"
#include "map/MainForm.h"
#include "map/MapEvents.h"
#include "map/QuitForm.h"
#include "map/StoryForm.h"
#include "platform/core/Device.h"
#include "platform/framework/Procedure.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/LoginForm.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;

namespace {

// Looks for the form's name anywhere in the asset name, so a path around it does not matter. An
// empty asset name matches no form.
bool IsForm(const std::string& assetName, const std::string& form) {
    return assetName.find(form) != std::string::npos;
}

// Lists the names for failure messages, separated by commas, with "(none)" for an empty list so
// that the message is not left blank.
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out.empty() ? "(none)" : out;
}

// Boots the game, waits for the login screen to show, taps Play and waits for the map procedure.
void PlayFromTheLoginScreen(GameHarness& h) {
    // The ASSERTs here leave this helper only, so a test goes on after a failed login and its own
    // checks then fail as well.
    ASSERT_TRUE(h.StepUntil([] { return IsForm(GameHarness::TopmostVisibleForm(), "LoginForm"); }, 1500))
        << "on top: " << Joined(GameHarness::VisibleForms());
    h.Step(30); // the fade-in
    auto* login = dynamic_cast<LoginForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::LoginForm));
    ASSERT_NE(login, nullptr);
    ASSERT_NE(login->loginBtn(), nullptr);
    ASSERT_TRUE(h.TapOn(login->loginBtn()->gameObject()));
    // Reaching the map procedure does not mean that its forms are open yet, so the tests wait or
    // step further before they look for one.
    ASSERT_TRUE(h.StepUntil([] { return ProcedureMain::IsInMain(); }, 900));
}

// Collects the names of the top-level members and ignores their values and order. Parsing runs
// with exceptions off, so broken text gives a value that is no object, and the result is an empty
// set.
std::set<std::string> MembersOf(const std::string& text) {
    std::set<std::string> members;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            members.insert(key);
        }
    }
    return members;
}

// Reads the file in binary mode to get its bytes unchanged. A file that can't be opened gives an
// empty string, which MembersOf turns into an empty set.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FirstVisit, PlayShowsTheStoryThenTheMapWithNothingOverIt) {
    GameHarness h;
    PlayFromTheLoginScreen(h);
    ASSERT_TRUE(h.StepUntil([] { return IsForm(GameHarness::TopmostVisibleForm(), "StoryForm"); }, 300))
        << "on top: " << Joined(GameHarness::VisibleForms());
    EXPECT_EQ(UserDataManager::Instance()->GetUserData()->Level(), 1) << "the first visit opens level 1";
    h.Step(30);
    auto* story = dynamic_cast<StoryForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::StoryForm));
    ASSERT_NE(story, nullptr);
    // One line a tap, each with its speaker, until the story table ends.
    const std::vector<std::pair<int, std::string>> lines = {
        {2, "Ember, look!"}, {3, "Sorry, Princess"}, {1, "Meow!"}, {2, "Of course!"}, {1, "Let's go!"}};
    // The speaker and the text are checked before the tap, because the tap moves the story on. The
    // fifth tap goes past the last line and ends the story.
    for (const auto& [speaker, start] : lines) {
        EXPECT_EQ(story->Speaker(), speaker);
        // Comparing just the opening words leaves the rest of the line free to change.
        EXPECT_TRUE(story->text()->text.starts_with(start)) << story->text()->text;
        ASSERT_TRUE(h.TapOn(story->btn()->gameObject()));
        h.Step(30); // the button's bounce
    }
    // Long enough for every fade, the marker's first placing and every delayed close of start-up.
    h.StepSeconds(3.0f);
    const std::vector<std::string> shown = GameHarness::VisibleForms();
    ASSERT_FALSE(shown.empty());
    // The first name in the list is the topmost form. Together with the size check below it rules
    // out a form above the map as well as one hidden behind it.
    EXPECT_TRUE(IsForm(shown.front(), "MainForm")) << "on top: " << Joined(shown);
    EXPECT_EQ(shown.size(), 1u) << "the map alone should show: " << Joined(shown);
    EXPECT_FALSE(UIExtension::GetUIForm(GameEntry::UI, UIFormId::EnterForm)) << "no entry dialog after the story";
}

// Checks the label in two stages for each language: the text follows the language change within a
// frame, while the scale is read after a life update has been fired.
TEST(FirstVisit, TheMapsFullLivesLabelIsInThePlayersLanguage) {
    GameHarness h;
    PlayFromTheLoginScreen(h);
    h.StepSeconds(1.0f);
    auto* map = dynamic_cast<MainForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::MainForm));
    ASSERT_NE(map, nullptr);
    Engine::Label* time = map->LifeTimeLabel();
    ASSERT_NE(time, nullptr);
    struct Case {
        Engine::SystemLanguage language;
        const char* shown;
        float scale;
    };
    // Chinese and Japanese shrink the label to 0.9. English comes after them, so its 1.0 proves
    // that the size is set back and does not stick from the language before.
    for (const Case& c :
         {Case{Engine::SystemLanguage::French, "Plein", 1.0f}, Case{Engine::SystemLanguage::Korean, "가득", 1.0f},
          Case{Engine::SystemLanguage::ChineseSimplified, "已满", 0.9f},
          Case{Engine::SystemLanguage::Japanese, "満タン", 0.9f},
          Case{Engine::SystemLanguage::English, "Full", 1.0f}}) {
        LanguageManager::Instance()->ChangeLanguage(c.language);
        h.Step();
        EXPECT_EQ(time->text, c.shown);
        // The map's refresh sizes the label for the language.
        Framework::Events()->Fire(nullptr, UpdateLifeEventArgs::Acquire());
        h.Step(2);
        // The label's scale is compared after two more frames, which give the map time to handle
        // the event.
        EXPECT_FLOAT_EQ(time->gameObject()->transform().localScale.x, c.scale) << c.shown;
    }
}

// Ends the game in three ways and expects the same complete save from each. Every case boots its
// own harness, so one ending can't leave a file behind for the next.
TEST(FirstVisit, EndingTheRunOnTheDesktopWritesTheWholeSave) {
    struct Case {
        const char* name;
        std::function<void(GameHarness&)> end;
    };
    const Case cases[] = {
        {"the window is closed",
         [](GameHarness& h) {
             // Closing the window is noticed during a frame, so one step is taken before the
             // runtime is asked whether it is quitting.
             h.CloseWindow();
             h.Step();
             EXPECT_TRUE(h.runtime().isQuitting());
         }},
        {"the quit dialog's quit button",
         [](GameHarness& h) {
             (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::QuitForm);
             // A failed ASSERT leaves just this lambda; the loop below still shuts the harness
             // down and checks for the file.
             ASSERT_TRUE(h.StepUntil([] { return IsForm(GameHarness::TopmostVisibleForm(), "QuitForm"); }, 120));
             h.Step(30);
             auto* quit = dynamic_cast<QuitForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::QuitForm));
             ASSERT_NE(quit, nullptr);
             ASSERT_NE(quit->quitBtn(), nullptr);
             ASSERT_TRUE(h.TapOn(quit->quitBtn()->gameObject()));
             h.Step();
             EXPECT_TRUE(h.runtime().isQuitting());
         }},
        {"a run of N frames ends", [](GameHarness& h) { (void)h.runtime().Run(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        PlayFromTheLoginScreen(h);
        h.StepSeconds(1.0f);
        // A default UserData supplies the names a whole save must have. Only names are compared,
        // since the played save holds other values.
        const std::set<std::string> expected = MembersOf(UserData().Serialize());
        // Two empty sets would be equal, so this makes sure that there is something to compare
        // before the file is checked.
        ASSERT_GT(expected.size(), 10u);
        const std::filesystem::path file = h.dataDir() / UserData::kFileName;
        std::filesystem::remove(file); // whatever start-up wrote: the end of the run must write it
        c.end(h);
        // The file is looked for after the shutdown, so it counts whether the ending itself or the
        // shutdown wrote it.
        h.Shutdown();
        ASSERT_TRUE(std::filesystem::exists(file)) << "no save in " << h.dataDir();
        // Equal sets mean that no member is missing and none is extra; a half-written file would
        // not parse and would give an empty set.
        EXPECT_EQ(MembersOf(ReadFile(file)), expected);
    }
}

} // namespace
