// A newcomer's first visit, through the real start-up with the shipped (offline) configuration: the play
// button leads to the map with nothing left over it, and however the desktop run ends, the save is on disk.
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/LanguageManager.h"
#include "frame/procedure/ProcedureMain.h"
#include "map/QuitForm.h"
#include "platform/core/Device.h"
#include "platform/framework/Procedure.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/LoginForm.h"
#include "playerdata/UserData.h"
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

bool IsForm(const std::string& assetName, const std::string& form) {
    return assetName.find(form) != std::string::npos;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out.empty() ? "(none)" : out;
}

// Boots the game, waits for the login screen to show, taps Play and waits for the map procedure.
void PlayFromTheLoginScreen(GameHarness& h) {
    ASSERT_TRUE(h.StepUntil([] { return IsForm(GameHarness::TopmostVisibleForm(), "LoginForm"); }, 1500))
        << "on top: " << Joined(GameHarness::VisibleForms());
    h.Step(30); // the fade-in
    auto* login = dynamic_cast<LoginForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::LoginForm));
    ASSERT_NE(login, nullptr);
    ASSERT_NE(login->loginBtn(), nullptr);
    ASSERT_TRUE(h.TapOn(login->loginBtn()->gameObject()));
    ASSERT_TRUE(h.StepUntil([] { return ProcedureMain::IsInMain(); }, 900));
}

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

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FirstVisit, PlayShowsTheMapWithNothingOverIt) {
    GameHarness h;
    PlayFromTheLoginScreen(h);
    // Long enough for every fade and every delayed close of start-up.
    h.StepSeconds(3.0f);
    const std::vector<std::string> shown = GameHarness::VisibleForms();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(IsForm(shown.front(), "MainForm")) << "on top: " << Joined(shown);
    EXPECT_EQ(shown.size(), 1u) << "the map alone should show: " << Joined(shown);
}

TEST(FirstVisit, TheMapsLevelCaptionIsInThePlayersLanguage) {
    GameHarness h;
    PlayFromTheLoginScreen(h);
    h.StepSeconds(1.0f);
    FormBase* map = UIExtension::GetUIForm(GameEntry::UI, UIFormId::MainForm);
    ASSERT_NE(map, nullptr);
    Engine::GameObject* caption = map->gameObject()->FindChild("Map/Element1/Level/Caption");
    ASSERT_NE(caption, nullptr);
    struct Case {
        Engine::SystemLanguage language;
        const char* shown;
    };
    for (const Case& c :
         {Case{Engine::SystemLanguage::French, "Niveau"}, Case{Engine::SystemLanguage::Korean, "레벨"},
          Case{Engine::SystemLanguage::ChineseSimplified, "关卡"}, Case{Engine::SystemLanguage::English, "Level"}}) {
        LanguageManager::Instance()->ChangeLanguage(c.language);
        h.Step();
        EXPECT_EQ(caption->GetComponent<Engine::Label>()->text, c.shown);
    }
}

TEST(FirstVisit, EndingTheRunOnTheDesktopWritesTheWholeSave) {
    struct Case {
        const char* name;
        std::function<void(GameHarness&)> end;
    };
    const Case cases[] = {
        {"the window is closed",
         [](GameHarness& h) {
             h.CloseWindow();
             h.Step();
             EXPECT_TRUE(h.runtime().isQuitting());
         }},
        {"the quit dialog's quit button",
         [](GameHarness& h) {
             (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::QuitForm);
             ASSERT_TRUE(h.StepUntil([] { return IsForm(GameHarness::TopmostVisibleForm(), "QuitForm"); }, 120));
             h.Step(30);
             auto* quit = dynamic_cast<QuitForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::QuitForm));
             ASSERT_NE(quit, nullptr);
             ASSERT_NE(quit->confirmButton(), nullptr);
             ASSERT_TRUE(h.TapOn(quit->confirmButton()->gameObject()));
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
        const std::set<std::string> expected = MembersOf(UserData().Serialize());
        ASSERT_GT(expected.size(), 10u);
        const std::filesystem::path file = h.dataDir() / UserData::kFileName;
        std::filesystem::remove(file); // whatever start-up wrote: the end of the run must write it
        c.end(h);
        h.Shutdown();
        ASSERT_TRUE(std::filesystem::exists(file)) << "no save in " << h.dataDir();
        EXPECT_EQ(MembersOf(ReadFile(file)), expected);
    }
}

} // namespace
