// The map's side menu through the real game loop: the tabs open, switch and close by taps, the back key
// closes the panel before it asks to quit, and the badges follow their sources (the friends' life requests
// of a scripted social network, achievements reaching their goals). The player's picture on the map
// marker comes from the profile, with the default head when it cannot be had.
#include "support/MapPlayer.h"

#include "frame/GameSettings.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/Utils.h"
#include "map/AchievementBoard.h"
#include "map/AchievementManager.h"
#include "map/LevelBtn.h"
#include "map/MainForm.h"
#include "map/SettingPanel.h"
#include "map/SideMenuButton.h"
#include "map/SidePanel.h"
#include "platform/net/Http.h"
#include "platform/net/PictureCache.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestSocialSignIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/social/KVFacebookHelper.h"
#include "services/social/MessagePanel.h"
#include "support/GameServerFixture.h"
#include "support/SocialGraph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace Korvani::Plinthra;
using namespace Plinthra::Test;

namespace {

std::string Request(const char* from, const char* id, const char* data) {
    return R"({"application":{"id":"test-app"},"from":{"id":")" + std::string(from) +
           R"("},"to":{"id":"9001"},"id":")" + id + R"(","message":"","data":")" + data + "\"}";
}

std::string Text(const Engine::Label* label) {
    return label != nullptr ? label->text : "(no label)";
}

std::string SpriteKey(const Engine::Image* image) {
    return image != nullptr && image->sprite != nullptr ? image->sprite->key : std::string();
}

bool Shown(const Engine::GameObject* node) {
    return node != nullptr && node->activeInHierarchy();
}

class SideMenu : public ::testing::Test {
protected:
    void SetUp() override {
        social = std::make_shared<Engine::TestSocialSignIn>();
        Engine::SdkServices::SetSocial(social);
        Engine::PictureCache::Clear();
        HarnessOptions options;
        options.render = true;
        h = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(PlayFromTheLoginScreen(*h)) << ShownForms();
        ASSERT_TRUE(ReadTheStory(*h)) << ShownForms();
        h->StepSeconds(1.5f);
        ASSERT_NE(Map(), nullptr);
        side = Map()->sidePanel();
        ASSERT_NE(side, nullptr);
    }
    void TearDown() override {
        h.reset();
        Engine::Http::Shutdown();
        Engine::SdkServices::Reset();
    }

    void TapTab(SidePanel::Tab tab) {
        SideMenuButton* button = side->MenuButton(tab);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(TapWhereShown(*h, button->gameObject())) << "tab " << tab << " is covered";
        // The slide, and the press bounce that keeps the button from a second tap meanwhile.
        h->StepSeconds(0.6f);
    }
    [[nodiscard]] float PanelX() const {
        const auto* rect = side->AniNode()->GetComponent<Engine::RectTransform>();
        return rect->anchoredPosition().x;
    }
    [[nodiscard]] std::string ActiveIcons() const {
        std::string out;
        for (int tab = 0; tab < 4; ++tab) {
            const SideMenuButton* button = side->MenuButton(tab);
            out += SpriteKey(button->Icon()).ends_with("_on") ? "1" : "0";
        }
        return out;
    }
    [[nodiscard]] static std::string Badge(const Engine::GameObject* badge, const Engine::Label* number) {
        return Shown(badge) ? Text(number) : "hidden";
    }

    std::shared_ptr<Engine::TestSocialSignIn> social;
    std::unique_ptr<GameHarness> h;
    SidePanel* side = nullptr;
};

TEST_F(SideMenu, TabsOpenSwitchAndCloseByTapsAndTheBackKeyClosesBeforeQuitting) {
    EXPECT_FALSE(side->IsOn());
    EXPECT_EQ(PanelX(), side->AniW()) << "the panel rests off the screen";
    EXPECT_GT(side->AniW(), 0.0f);
    EXPECT_FALSE(Shown(side->CloseBtn()->gameObject()));

    struct Step {
        SidePanel::Tab tab;
        const char* title;
        const char* icons;
        const char* emptyTip; // nullptr: the tab's own content shows
        bool connect;
    };
    // Logged out: messages and friends show the empty block with the connect block.
    const Step steps[] = {
        {SidePanel::Achievements, "Achievements", "0010", nullptr, false},
        {SidePanel::Settings, "Settings", "0001", nullptr, false},
        {SidePanel::Messages, "Messages", "1000", "No new messages", true},
        {SidePanel::Social, "Friends", "0100", "None of your friends has played yet. Invite them!", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        TapTab(step.tab);
        EXPECT_TRUE(side->IsOn());
        EXPECT_EQ(PanelX(), 0.0f) << "out, and a switch does not slide";
        EXPECT_EQ(Text(side->Title()), step.title);
        EXPECT_EQ(ActiveIcons(), step.icons);
        EXPECT_TRUE(Shown(side->CloseBtn()->gameObject()));
        EXPECT_EQ(Shown(side->EmptyPanel()), step.emptyTip != nullptr);
        EXPECT_EQ(Shown(side->ConnectFacebook()), step.connect);
        if (step.emptyTip != nullptr) {
            EXPECT_EQ(Text(side->EmptyTip2()), step.emptyTip);
        } else {
            ASSERT_NE(side->CurrentPanel(), nullptr);
            EXPECT_TRUE(Shown(side->CurrentPanel()));
        }
        if (step.tab == SidePanel::Settings) {
            EXPECT_TRUE(h->runtime().SaveScreenshot("side-menu-settings.png"));
            // The embedded settings answer taps as the dialog did.
            SettingPanel* settings = side->SettingList();
            ASSERT_TRUE(Shown(settings->gameObject()));
            const bool music = UserDataManager::Instance()->GetUserData()->MusicOn();
            ASSERT_TRUE(TapWhereShown(*h, settings->musicBtn()->gameObject()));
            h->StepSeconds(0.6f);
            EXPECT_EQ(UserDataManager::Instance()->GetUserData()->MusicOn(), !music);
            EXPECT_EQ(Shown(settings->musicOff()), music);
            EXPECT_TRUE(side->IsOn()) << "a tap inside the panel keeps it out";
        }
        if (step.tab == SidePanel::Achievements) {
            EXPECT_TRUE(h->runtime().SaveScreenshot("side-menu-achievements.png"));
        }
    }
    EXPECT_TRUE(h->runtime().SaveScreenshot("side-menu-friends-empty.png"));

    // The active tab closes the panel.
    TapTab(SidePanel::Social);
    EXPECT_FALSE(side->IsOn());
    EXPECT_EQ(PanelX(), side->AniW());
    EXPECT_EQ(ActiveIcons(), "0000");
    EXPECT_FALSE(Shown(side->EmptyPanel()));
    EXPECT_FALSE(Shown(side->ConnectFacebook()));

    // A tap beside the panel closes it too.
    TapTab(SidePanel::Settings);
    ASSERT_TRUE(side->IsOn());
    h->Tap(40, 900);
    h->StepSeconds(0.4f);
    EXPECT_FALSE(side->IsOn());

    // The back key: first the panel goes in, then the quit dialog.
    TapTab(SidePanel::Achievements);
    ASSERT_TRUE(side->IsOn());
    h->PressKey(Engine::Key::Back);
    h->StepSeconds(0.4f);
    EXPECT_FALSE(side->IsOn());
    EXPECT_TRUE(OnTop("MainForm")) << ShownForms();
    h->PressKey(Engine::Key::Back);
    ASSERT_TRUE(h->StepUntil([] { return OnTop("QuitForm"); }, 60)) << ShownForms();
}

TEST_F(SideMenu, AFullRefreshOfTheMapPutsTheOpenPanelAwayAtOnce) {
    TapTab(SidePanel::Settings);
    ASSERT_TRUE(side->IsOn());
    Framework::Events()->Fire(nullptr, MainFormRefreshEventArgs::Acquire());
    h->Step(2);
    EXPECT_FALSE(side->IsOn());
    EXPECT_EQ(PanelX(), side->AniW());
    EXPECT_FALSE(Shown(side->SettingList()->gameObject()));
}

TEST_F(SideMenu, TheAchievementBadgeCountsAchievementsReadyToClaim) {
    EXPECT_EQ(Badge(side->AchievementNum(), side->AchievementNumText()), "hidden");
    AchievementManager* achievements = AchievementManager::Instance();
    ASSERT_NE(achievements, nullptr);
    // Stars and cleared levels far past their first goals.
    achievements->UpdateProgress(2, 500);
    achievements->UpdateProgress(3, 500);
    ASSERT_TRUE(h->StepUntil([&] { return Shown(side->AchievementNum()); }, 60));
    EXPECT_EQ(Text(side->AchievementNumText()), std::to_string(achievements->GetDownCount()));
    EXPECT_GE(achievements->GetDownCount(), 2);
}

TEST_F(SideMenu, TheAchievementListScrollsToItsLastRowWhoseRewardIsThenClaimed) {
    AchievementManager* achievements = AchievementManager::Instance();
    ASSERT_NE(achievements, nullptr);
    // Every group past its first goal, the linked account least of all, so its row sorts last.
    const std::pair<int, int> progress[] = {{1, 1}, {2, 20}, {3, 15}, {4, 800}, {5, 25}, {6, 120}, {7, 21}, {8, 240}};
    for (const auto& [group, count] : progress) {
        achievements->UpdateProgress(group, count);
    }
    TapTab(SidePanel::Achievements);
    AchievementPanel* list = side->AchievementList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Shown(list->gameObject()));
    const auto& rows = list->content()->children();
    ASSERT_EQ(rows.size(), std::size(progress));
    auto* last = rows.back()->GetComponent<AchievementItem>();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->group(), 1);
    AchievementItemNode* node = last->itemNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Text(node->done()->FindChild("Text")->GetComponent<Engine::Label>()), "Done")
        << "a reached goal is marked done until its reward is taken";
    const Engine::GameObject* reward = node->rewardBtn()->gameObject();
    EXPECT_FALSE(TapWhereShown(*h, reward)) << "the last row starts below the list's box";

    // Drags up the list until the finger can meet the last row's reward.
    const Engine::Vec2 from = WhereShown(list->scrollView()->gameObject());
    bool reached = false;
    for (int drag = 0; drag < 6 && !reached; ++drag) {
        h->PointerDown(from.x, from.y);
        h->Step(1);
        for (int i = 1; i <= 10; ++i) {
            h->PointerMove(from.x, from.y - 25.0f * static_cast<float>(i));
            h->Step(1);
        }
        h->PointerUp(from.x, from.y - 250.0f);
        h->StepSeconds(1.0f);
        const Engine::Vec2 at = WhereShown(reward);
        const Engine::GameObject* hit = Engine::UiSystem::Raycast(at);
        reached = hit == reward;
    }
    ASSERT_TRUE(reached) << "no drag brought the last row into the list's box";
    EXPECT_TRUE(h->runtime().SaveScreenshot("side-menu-achievements-scrolled.png"));

    auto save = UserDataManager::Instance()->GetUserData();
    const auto gold = save->Gold();
    ASSERT_TRUE(TapWhereShown(*h, reward));
    h->StepSeconds(1.0f);
    EXPECT_EQ(save->Gold(), gold + 50);
    EXPECT_EQ(save->Achievement().at("1"), "2_1_0") << "the linked-account group is past its one row";
}

class SideMenuOnline : public SideMenu {
protected:
    void SetUp() override {
        if (!server) {
            server = std::make_unique<GameServerFixture>();
            server->server().Get("/pic/me.png", [](const auto&) {
                return Reply{200, PngBytes(12, 12, 0xFF22AA22u), "image/png"};
            });
        }
        server->Clear();
        SideMenu::SetUp();
        GameSettingsValues settings;
        settings.gameServer = server->BaseUrl();
        settings.caBundle = server->CaFile();
        GameSettings::Set(settings);
    }
    void TearDown() override {
        SideMenu::TearDown();
        GameSettings::Reset();
    }
    void Script(const std::string& picture) {
        auto& s = *social->script();
        s.nextLogin = {.loggedIn = true, .userId = "9001", .accessToken = "tok"};
        s.Reply(kGraphMe, GraphUser("9001", "Mia", picture));
        s.Reply(kGraphFriends, R"({"data":[)" + GraphUser("101", "Ann", server->BaseUrl() + "/pic/me.png") + "," +
                                   GraphUser("102", "Bob", "") + "," + GraphUser("103", "Cy", "") + "]}");
        s.Reply(KVFacebookHelper::kRequestsPath, R"({"data":[)" + Request("101", "5001", "SendLife") + "," +
                                                     Request("102", "5002", "SendLife") + "," +
                                                     Request("101", "5003", "AskLife") + "]}");
        s.Reply("me/invitable_friends", R"({"data":[]})");
    }
    // Steps until `done` holds, giving the picture server's threads real time.
    bool Settle(const std::function<bool()>& done, int ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            h->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static KVFacebookHelper* Facebook() { return KVFacebookHelper::Instance(); }

    static inline std::unique_ptr<GameServerFixture> server;
};

TEST_F(SideMenuOnline, TheMessageBadgeFollowsTheFriendsRequestsFromLoginToTakenToLogout) {
    Script(server->BaseUrl() + "/pic/me.png");
    EXPECT_EQ(SpriteKey(Map()->UserHead()), MainForm::kDefaultHead);
    EXPECT_EQ(Badge(side->MessageNum(), side->MessageNumText()), "hidden");

    // Logged out, the messages tab offers the connect button; a tap signs in through the connecting form.
    TapTab(SidePanel::Messages);
    ASSERT_TRUE(Shown(side->ConnectFacebook()));
    ASSERT_TRUE(TapWhereShown(*h, side->ConnectBtn()->gameObject()));
    ASSERT_TRUE(Settle([] { return Facebook()->SendLifeMessages().size() == 2; })) << ShownForms();
    ASSERT_TRUE(h->StepUntil([&] { return Shown(side->MessageNum()); }, 60));
    EXPECT_EQ(Text(side->MessageNumText()), "3") << "two lives sent and one asked for";

    // The player's picture replaces the default head on the marker.
    ASSERT_TRUE(Settle([] { return SpriteKey(Map()->UserHead()).find("/pic/me.png") != std::string::npos; }));

    // The login's dialogs put away, the tab lists the requests; taking a life takes one off the badge.
    for (int i = 0; i < 20 && !OnTop("MainForm"); ++i) {
        h->PressKey(Engine::Key::Back);
        h->StepSeconds(0.5f);
    }
    ASSERT_TRUE(OnTop("MainForm")) << ShownForms();
    if (!side->IsOn() || side->CurrentBtn() == nullptr || side->CurrentBtn()->BtnType() != SidePanel::Messages) {
        if (side->IsOn()) {
            side->Close(false);
        }
        TapTab(SidePanel::Messages);
    }
    ASSERT_TRUE(Shown(side->MessageList()->gameObject()));
    EXPECT_FALSE(Shown(side->EmptyPanel()));
    auto rows = side->MessageList()->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(h->runtime().SaveScreenshot("side-menu-messages.png"));
    // Room for one life, with the regeneration clock running: with the clock unset, the lives' one-second
    // tick would fill them again before the tap.
    UserDataManager::Instance()->GetUserData()->Life(3);
    UserDataManager::Instance()->GetUserData()->LifeConsumeTime(Utils::GetTimeNow());
    ASSERT_TRUE(TapWhereShown(*h, rows[0]->button()->gameObject()));
    // The request's deletion goes over the network: wait in real time, not a count of frames.
    ASSERT_TRUE(Settle([&] { return Text(side->MessageNumText()) == "2"; })) << Text(side->MessageNumText());
    EXPECT_EQ(UserDataManager::Instance()->GetUserData()->Life(), 4);

    // Logged out, the badge goes whatever the lists held, and the marker shows the default head again.
    Facebook()->LogOutFacebook();
    ASSERT_TRUE(Settle([&] { return !Shown(side->MessageNum()); }));
    EXPECT_EQ(SpriteKey(Map()->UserHead()), MainForm::kDefaultHead);
}

TEST_F(SideMenuOnline, FriendsHeadsStandAtTheirLevelsButtonsUntilLogout) {
    Script("");
    server->SetFriendLevel("101", 3);
    server->SetFriendLevel("102", 2);
    server->SetFriendLevel("103", 999); // past the last level: on the last button
    Facebook()->LoginWithFacebook();
    ASSERT_TRUE(Settle([] { return Map()->FriendHeads().size() == 3; })) << Map()->FriendHeads().size();
    struct Case {
        const char* id;
        int level;
    };
    const int last = Map()->LevelButtons().rbegin()->first;
    for (const Case& c : {Case{"101", 3}, Case{"102", 2}, Case{"103", last}}) {
        SCOPED_TRACE(c.id);
        Engine::GameObject* head = Map()->FriendHeads().at(c.id).Get();
        ASSERT_NE(head, nullptr);
        const Engine::GameObject* button = Map()->Button(c.level)->gameObject();
        EXPECT_EQ(head->parent(), button->parent());
        EXPECT_LT(std::abs(head->transform().localPosition.y - button->transform().localPosition.y), 60.0f);
        EXPECT_LT(std::abs(head->transform().localPosition.x - button->transform().localPosition.x), 60.0f);
    }
    // Ann's picture arrives; Bob has none and keeps the default head.
    auto headImage = [](const char* id) {
        return Map()->FriendHeads().at(id).Get()->FindChild("Head")->GetComponent<Engine::Image>();
    };
    ASSERT_TRUE(Settle([&] { return SpriteKey(headImage("101")).find("/pic/me.png") != std::string::npos; }));
    EXPECT_EQ(SpriteKey(headImage("102")), KVFacebookHelper::kDefaultHead);
    for (int i = 0; i < 20 && !OnTop("MainForm"); ++i) {
        h->PressKey(Engine::Key::Back);
        h->StepSeconds(0.5f);
    }
    h->StepSeconds(1.0f);
    EXPECT_TRUE(h->runtime().SaveScreenshot("map-friend-heads.png"));

    Facebook()->LogOutFacebook();
    ASSERT_TRUE(Settle([] { return Map()->FriendHeads().empty(); }));
}

TEST_F(SideMenuOnline, APictureThatCannotBeHadLeavesTheDefaultHeadOnTheMarker) {
    for (const std::string& picture : {server->BaseUrl() + "/pic/none.png", std::string("http://127.0.0.1:9/me.png")}) {
        SCOPED_TRACE(picture);
        Script(picture);
        Facebook()->LoginWithFacebook();
        ASSERT_TRUE(Settle([] { return Facebook()->MyData().contains("picture"); }));
        // Time for the fetch to fail.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        (void)Settle([&] { return std::chrono::steady_clock::now() > until; });
        EXPECT_EQ(SpriteKey(Map()->UserHead()), MainForm::kDefaultHead);
        Facebook()->LogOutFacebook();
        ASSERT_TRUE(Settle([] { return Facebook()->MyData().empty(); }));
    }
}

} // namespace

// The settings tab links each account through the desktop's sign-in stand-ins (the accounts named in the
// configuration) and unlinks it again; the player's own progress stays on this machine throughout.
TEST(SideMenuAccounts, SettingsLinkAndUnlinkThroughTheDesktopSignInKeepingTheLocalSave) {
    // A game server of our own, so the link's cloud step can finish.
    GameServerFixture server;
    const auto dir = GameHarness::MakeTempDir("plinthra-link");
    std::ofstream(dir / "friends.json") << R"({"friends": [], "invitable": []})";
    std::ofstream(dir / "config.json") << R"({"signInAccounts": {"google": {"id": "g-77", "name": "Gil"},)"
                                       << R"("facebook": {"id": "9001", "name": "Mia", "friends": "friends.json"}}})";
    // The folder goes after the game that reads it.
    struct RemovedAfterwards {
        std::filesystem::path dir;
        ~RemovedAfterwards() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } files{dir};
    HarnessOptions options;
    options.configFile = dir / "config.json";
    GameHarness h(options);
    ASSERT_TRUE(PlayFromTheLoginScreen(h)) << ShownForms();
    ASSERT_TRUE(ReadTheStory(h)) << ShownForms();
    h.StepSeconds(1.5f);
    // The server from here on, as the start-up without one is quick.
    GameSettingsValues online = GameSettings::Get();
    online.gameServer = server.BaseUrl();
    online.caBundle = server.CaFile();
    GameSettings::Set(online);
    SidePanel* side = Map()->sidePanel();
    // The save as the game holds it now (a sign-in may hand it a new one).
    const auto save = [] { return UserDataManager::Instance()->GetUserData(); };
    save()->Gold(37);
    const int level = save()->Level();

    struct Case {
        const char* name;
        std::function<std::string()> id;
        std::string expected;
        Engine::Button* (SettingPanel::*button)() const noexcept;
        Engine::Label* (SettingPanel::*label)() const noexcept;
        int linkText;
    };
    const Case cases[] = {
        {"google", [&] { return save()->GoogleUserID(); }, "g-77", &SettingPanel::googleBtn, &SettingPanel::googleText,
         100201},
        {"facebook", [&] { return save()->FacebookId(); }, "9001", &SettingPanel::facebookBtn,
         &SettingPanel::facebookText, 100250},
    };
    const auto settings = [&]() -> SettingPanel* {
        // Dialogs of the sign-in go first; then the settings tab, out.
        for (int i = 0; i < 6 && !OnTop("MainForm"); ++i) {
            h.PressKey(Engine::Key::Back);
            h.StepSeconds(1.0f);
        }
        // The save's upload after a sign-in waits under its loading mask; a refresh of the map then puts the
        // panel away and centres the map.
        for (int i = 0; i < 1500 && AccountDialogs::IsLoadingMaskShown(); ++i) {
            h.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        h.StepSeconds(1.5f);
        if (!side->IsOn()) {
            EXPECT_TRUE(TapWhereShown(h, side->MenuButton(SidePanel::Settings)->gameObject())) << ShownForms();
            h.StepSeconds(0.6f);
        }
        return side->SettingList();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingPanel* panel = settings();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Text((panel->*c.label)()), UtilityToolsComponent::ReadLanguageconfig(c.linkText));
        ASSERT_TRUE(TapWhereShown(h, (panel->*c.button)()->gameObject())) << ShownForms();
        // Until the sign-in road has ended in a dialog, giving the server's threads real time.
        for (int i = 0; i < 1500 && !(i > 20 && !OnTop("Connecting") && !OnTop("MainForm")); ++i) {
            h.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        EXPECT_EQ(c.id(), c.expected) << ShownForms();

        panel = settings();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Text((panel->*c.label)()), UtilityToolsComponent::ReadLanguageconfig(100211));
        ASSERT_TRUE(TapWhereShown(h, (panel->*c.button)()->gameObject())) << ShownForms();
        h.StepSeconds(1.0f);
        EXPECT_EQ(c.id(), "");
        EXPECT_EQ(Text((panel->*c.label)()), UtilityToolsComponent::ReadLanguageconfig(c.linkText));
        EXPECT_EQ(save()->Gold(), 37);
        EXPECT_EQ(save()->Level(), level);
    }
    GameSettings::Reset();
}
