/*
 * Presses the settings panel's buttons in a running game world and checks what follows in the
 * save, in the panel's own marks and labels, and in the recorded requests for forms. The fixture
 * builds a world and one panel for each test; a test sets the save, refreshes the panel where it
 * must read the save again, taps, and compares. Requests and opened addresses pile up over a test,
 * so they are judged by growth and by their last entry. The restart test stands outside the
 * fixture, because it needs two worlds in turn over one data folder.
 */
#include "forms/FormsWorld.h"

#include "frame/GameComponents.h"
#include "frame/LanguageManager.h"
#include "map/SettingPanel.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/UserDataManager.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

enum class Account { Google, Facebook };

class SettingPanelTaps : public ::testing::Test {
protected:
    void SetUp() override {
        panel = SettingPanel::Create(nullptr);
        // A fatal failure here makes gtest skip the test body, so the tests use the panel without
        // checking it again.
        ASSERT_NE(panel, nullptr);
        world.harness.Step(1);
    }
    void TearDown() override {
        // Reachability is set through a static call rather than on the world, so an offline case
        // must not leave it behind for the next test.
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Invokes the button directly, with no pointer position, so a covered button would answer too.
    // The assertion leaves only this helper; the calling test goes on.
    void Tap(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Invoke();
        world.harness.Step(2);
    }
    [[nodiscard]] static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    // Id, space, user data: a request for form 21 without user data reads "21 ", with the space
    // kept, while an empty string means nothing was requested.
    [[nodiscard]] static std::string LastRequest() {
        const auto& requests = AccountDialogs::Requests();
        return requests.empty() ? std::string()
                                : std::to_string(static_cast<int>(requests.back().id)) + " " + requests.back().userData;
    }

    FormsWorld world;
    SettingPanel* panel = nullptr;
};

TEST_F(SettingPanelTaps, AccountButtonsSignOutOrSignInOrTellTheyAreOffline) {
    struct Case {
        Account account;
        bool linked;
        bool online;
        const char* request; // form id and user data; empty: none
    };
    // A linked account signs out without any form, even offline. An unlinked one asks for its
    // sign-in form when online, 21 or 17, and for the same dialog with 100204 when offline.
    const std::vector<Case> cases = {
        {Account::Google, true, false, ""},
        {Account::Google, false, false, "1 100204"},
        {Account::Google, false, true, "21 "},
        {Account::Facebook, true, true, ""},
        {Account::Facebook, false, false, "1 100204"},
        {Account::Facebook, false, true, "17 "},
    };
    EXPECT_FALSE(panel->appleBtn()->gameObject()->activeSelf()) << "no Sign in with Apple here";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account == Account::Google ? "google" : "facebook") + (c.linked ? " linked" : "") +
                     (c.online ? " online" : " offline"));
        Engine::Application::SetInternetReachability(c.online
                                                         ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : Engine::NetworkReachability::NotReachable);
        Save()->ResetAccount();
        if (c.linked) {
            c.account == Account::Google ? Save()->GoogleUserID("g-1") : Save()->FacebookId("fb-1");
        }
        // The ids went straight into the save, so the panel has to read them again before its mark
        // is compared.
        panel->RefreshAccountButtons();
        Engine::GameObject* mark = c.account == Account::Google ? panel->googleLinked() : panel->facebookLinked();
        EXPECT_EQ(mark->activeSelf(), c.linked);
        const std::size_t before = AccountDialogs::Requests().size();

        Tap(c.account == Account::Google ? panel->googleBtn() : panel->facebookBtn());

        // Holds for each case: a linked account has just been signed out, and an unlinked one has
        // only asked for a form, which links nothing yet.
        EXPECT_TRUE(Save()->GoogleUserID().empty() && Save()->FacebookId().empty());
        EXPECT_FALSE(mark->activeSelf());
        // The count comes first because the last request may belong to an earlier case: the linked
        // Facebook tap must add nothing, though "21 " is still last in the list.
        EXPECT_EQ(AccountDialogs::Requests().size(), before + (*c.request != '\0' ? 1 : 0));
        if (*c.request != '\0') {
            EXPECT_EQ(LastRequest(), c.request);
        }
        // Only the offline dialog is followed until it opens, within 120 steps; for the sign-in
        // forms the request is enough.
        if (std::string(c.request) == "1 100204") {
            EXPECT_TRUE(world.harness.StepUntil([] { return FormsWorld::IsOpen(UIFormId::DialogForm); }, 120));
        }
        FormsWorld::UI()->CloseAllLoadedUIForms();
        world.harness.Step(2);
    }
}

TEST_F(SettingPanelTaps, MusicAndSoundSwitchTheSaveAndTheirOffMarks) {
    struct Case {
        bool music;
        bool on; // after the tap
    };
    Save()->MusicOn(true);
    Save()->SoundOn(true);
    // The switches live in the save and in LGlobaData, so both start on; otherwise the first tap
    // could leave them disagreeing.
    GameEntry::LGlobaData->ChangeMusicSetting(true);
    GameEntry::LGlobaData->ChangeAudioSetting(true);
    // The taps alternate to show that the switches are independent: if the music tap flipped the
    // sound too, the second case would find sound going back on instead of off.
    for (const Case& c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.music ? "music" : "sound") + (c.on ? " on" : " off"));
        Tap(c.music ? panel->musicBtn() : panel->soundBtn());
        EXPECT_EQ(c.music ? Save()->MusicOn() : Save()->SoundOn(), c.on);
        EXPECT_EQ(c.music ? GameEntry::LGlobaData->OpenMusic() : GameEntry::LGlobaData->OpenAudio(), c.on);
        EXPECT_EQ((c.music ? panel->musicOff() : panel->soundOff())->activeSelf(), !c.on);
    }
}

TEST_F(SettingPanelTaps, MusicAndSoundCaptionsFollowTheLanguage) {
    struct Case {
        Engine::SystemLanguage language;
        const char* music;
        const char* sound;
    };
    for (const Case& c : {Case{Engine::SystemLanguage::German, "Musik", "Sound"},
                          Case{Engine::SystemLanguage::French, "Musique", "Son"},
                          Case{Engine::SystemLanguage::Japanese, "音楽", "サウンド"},
                          Case{Engine::SystemLanguage::English, "Music", "Sound"}}) {
        // The panel already exists, so its captions must change in place. German and English share
        // "Sound", so French and Japanese are what prove that caption moves.
        LanguageManager::Instance()->ChangeLanguage(c.language);
        world.harness.Step();
        for (const auto& [button, shown] : {std::pair{panel->musicBtn(), c.music}, {panel->soundBtn(), c.sound}}) {
            ASSERT_NE(button, nullptr);
            Engine::GameObject* caption = button->gameObject()->FindChild("Text");
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->GetComponent<Engine::Label>()->text, shown);
        }
    }
}

TEST_F(SettingPanelTaps, NotificationsQuitContactAndAccountLabelsFollowTheSave) {
    Save()->NotificationOn(true);
    panel->Refresh();
    EXPECT_TRUE(panel->notificationCheck()->activeSelf());
    Tap(panel->notificationBtn());
    EXPECT_FALSE(Save()->NotificationOn());
    EXPECT_FALSE(panel->notificationCheck()->activeSelf());

    Tap(panel->quitBtn());
    EXPECT_EQ(LastRequest(), "145 ");
    FormsWorld::UI()->CloseAllLoadedUIForms();
    world.harness.Step(2);
    const std::size_t mails = Engine::Application::OpenedUrls().size();
    Tap(panel->contactBtn());
    // Fatal, since back() on an empty list would be undefined.
    ASSERT_EQ(Engine::Application::OpenedUrls().size(), mails + 1);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(Engine::Application::OpenedUrls().back().rfind("mailto:", 0), 0u);

    struct Case {
        const char* facebookId;
        const char* googleId;
        const char* facebookLabel;
        const char* googleLabel;
    };
    // An empty id counts as not linked, and each label follows its own id: "9001" alone turns
    // Facebook to "Log out" and leaves "Link Google".
    for (const Case& c : {Case{"", "", "Connect", "Link Google"}, Case{"9001", "", "Log out", "Link Google"},
                          Case{"", "g-1", "Connect", "Log out"}}) {
        SCOPED_TRACE(std::string(c.facebookId) + "/" + c.googleId);
        Save()->ResetAccount();
        Save()->FacebookId(c.facebookId);
        Save()->GoogleUserID(c.googleId);
        panel->Refresh();
        EXPECT_EQ(panel->facebookText()->text, c.facebookLabel);
        EXPECT_EQ(panel->googleText()->text, c.googleLabel);
        EXPECT_FALSE(panel->appleBtn()->gameObject()->activeSelf());
    }
}

TEST(SettingPanelRestart, SwitchesAreKeptAcrossARestart) {
    const auto dir = Plinthra::Test::GameHarness::MakeTempDir("plinthra-settings");
    Plinthra::Test::HarnessOptions options = FormsWorld::Fixed();
    options.dataDir = dir;
    // The folder must outlive the first world, as the second one reads it; the test removes it
    // itself at the end.
    options.keepDataDir = true;
    {
        FormsWorld world(options);
        SettingPanel* panel = SettingPanel::Create(nullptr);
        ASSERT_NE(panel, nullptr);
        world.harness.Step(1);
        auto save = UserDataManager::Instance()->GetUserData();
        // Both switches must start on, so that finding them off after the restart can come only
        // from the taps.
        ASSERT_TRUE(save->NotificationOn() && save->MusicOn());
        for (Engine::Button* button : {panel->notificationBtn(), panel->musicBtn()}) {
            button->Invoke();
            world.harness.Step(2);
        }
        world.harness.Shutdown();
    }
    // Drawn this time, for a look at the panel.
    options.render = true;
    {
        FormsWorld world(options);
        SettingPanel* panel = SettingPanel::Create(nullptr);
        ASSERT_NE(panel, nullptr);
        world.harness.Step(20);
        EXPECT_TRUE(world.harness.runtime().SaveScreenshot("settings-panel.png"));
        auto save = UserDataManager::Instance()->GetUserData();
        EXPECT_FALSE(save->NotificationOn());
        EXPECT_FALSE(save->MusicOn());
        // This panel is new and has had no tap, so its marks show what was loaded.
        EXPECT_FALSE(panel->notificationCheck()->activeSelf());
        EXPECT_TRUE(panel->musicOff()->activeSelf());
        world.harness.Shutdown();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
