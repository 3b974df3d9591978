// The social session against the scripted network and the fixture game server: login, profile, friends,
// pictures, friends' levels and the leaderboard; logout; every failure leaves the game going with the
// default head and nothing from a reply in the log.
#include "forms/FormsWorld.h"

#include "board/LevelManager.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIFormStateType.h"
#include "frame/GameEntry.h"
#include "frame/GameSettings.h"
#include "frame/UIFormId.h"
#include "frame/Utils.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRLevel.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/EnterForm.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/framework/DataTable.h"
#include "platform/net/Http.h"
#include "platform/net/PictureCache.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestSocialSignIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/social/ConnectFacebookFormState.h"
#include "services/social/FBRankPanel.h"
#include "services/social/InviteFriendForm.h"
#include "services/social/KVFacebookHelper.h"
#include "services/social/MessagePanel.h"
#include "services/social/SocialPanel.h"
#include "support/GameServerFixture.h"
#include "support/SocialGraph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;
using Plinthra::Test::GameServerFixture;
using Plinthra::Test::GraphUser;
using Plinthra::Test::kGraphFriends;
using Plinthra::Test::kGraphMe;
using Plinthra::Test::PngBytes;
using Plinthra::Test::Reply;

namespace {

// LogIn waits for this list to be filled, so a test that calls LogIn has to script at least one
// entry for it.
constexpr const char* kInvitable = "me/invitable_friends";
constexpr const char* kToken = "tok-secret-41";

// Each test gets a new forms world, a new scripted network and an empty log, while the game server
// is static and shared by all tests of the fixture. Scripted replies feed the login, the server
// answers rankings and pictures, and the tests read the result from KVFacebookHelper and the
// panels. Two clocks are involved: the harness steps game time, while the server's threads answer
// in real time, so a wait for the server needs Settle or a paced loop instead of plain steps.
class SocialSession : public ::testing::Test {
protected:
    void SetUp() override {
        // The picture routes are registered just once, for the first test. The Clear() below runs
        // before every test and has to leave these routes in place.
        if (!server) {
            server = std::make_unique<GameServerFixture>();
            server->server().Get("/pic/ann.png", [](const auto&) {
                return Reply{200, PngBytes(16, 16, 0xFF3366CCu), "image/png"};
            });
            server->server().Get("/pic/me.png", [](const auto&) {
                return Reply{200, PngBytes(12, 12, 0xFF22AA22u), "image/png"};
            });
            server->server().Get("/pic/huge.png", [](const auto&) {
                return Reply{200, PngBytes(600, 20, 0xFFFFFFFFu), "image/png"};
            });
            server->server().Get("/pic/garbage.png", [](const auto&) {
                return Reply{200, "<html>no picture</html>", "image/png"};
            });
            // The answer is held back for 1.5 seconds, three times the 0.5 second limit that the
            // picture test sets.
            server->server().Get(
                "/pic/slow.png",
                [](const auto&) {
                    return Reply{200, PngBytes(8, 8, 0xFF000000u), "image/png"};
                },
                std::chrono::milliseconds(1500));
        }
        server->Clear();
        // The scripted network must be installed before the world is built, so that the game finds
        // it when it starts. The test keeps its own shared pointer to change the script later.
        social = std::make_shared<Engine::TestSocialSignIn>();
        Engine::SdkServices::SetSocial(social);
        // Drawn, so that sprites exist.
        Plinthra::Test::HarnessOptions options = FormsWorld::Fixed();
        options.render = true;
        world = std::make_unique<FormsWorld>(options);
        GameSettingsValues settings;
        // The server's address is known only once it runs, so the settings are filled in here,
        // before a test sends its first request.
        settings.gameServer = server->BaseUrl();
        settings.caBundle = server->CaFile();
        GameSettings::Set(settings);
        Engine::PictureCache::Clear();
        // The handler writes into this fixture's log, so it must be unsubscribed before the
        // fixture goes away.
        m_log = Engine::Log::Subscribe([this](Engine::LogLevel, std::string_view category, std::string_view text) {
            log.push_back(std::string(category) + ": " + std::string(text));
        });
        // The result of this wait is not checked. The assertion after it makes sure that the
        // helper exists, not that it has finished its initialisation.
        world->harness.StepUntil(
            [] { return KVFacebookHelper::Instance() != nullptr && KVFacebookHelper::Instance()->IsInitialized(); },
            60);
        ASSERT_NE(Facebook(), nullptr);
    }
    // The log handler goes first because it points into this fixture, and the world goes before
    // the network layer it uses. The rest puts back process-wide state that tests change:
    // services, picture limits, settings and reachability. Left alone, the offline setting of one
    // test would reach the next.
    void TearDown() override {
        Engine::Log::Unsubscribe(m_log);
        world.reset();
        Engine::Http::Shutdown();
        Engine::SdkServices::Reset();
        Engine::PictureCache::SetLimits({});
        GameSettings::Reset();
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    static KVFacebookHelper* Facebook() { return KVFacebookHelper::Instance(); }
    static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    std::string Pic(const char* name) const { return server->BaseUrl() + "/pic/" + name; }
    // Opens a level's entry dialog and waits until it is up.
    void OpenEntryDialog(int level, EnterForm*& form) {
        const auto* levels = GameEntry::DataTable->GetDataTable<DRLevel>();
        ASSERT_NE(levels, nullptr);
        const DRLevel* row = levels->GetDataRow(level);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::EnterForm, row));
        ASSERT_TRUE(
            world->harness.StepUntil([] { return UIExtension::GetUIForm(GameEntry::UI, UIFormId::EnterForm); }, 60));
        form = dynamic_cast<EnterForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::EnterForm));
        ASSERT_NE(form, nullptr);
    }

    // Steps until `done` holds, giving the server's threads real time.
    bool Settle(const std::function<bool()>& done, int ms = 5000) {
        // The limit is real time, not game time. With a sleep of 2 ms per step, the default 5000
        // ms allows up to about 2500 steps, so game time can run well ahead of the server. Tests
        // that weigh a game timer against a server delay therefore pace themselves differently.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The condition is tested before the deadline, so one that already holds costs no step,
        // and the last step's effect is still seen.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            world->harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Must run before the login, which reads these replies. It sets up two usable friends, 101 and
    // 102, a third whose id is a path and has to be dropped, and one invitable friend, 301. Many
    // expected values below come from here, among them the ids string 9001-101-102 and the levels
    // 12 and 7. Replies for the same path replace earlier ones, so a test may call it again to
    // undo a scripted failure.
    void ScriptFriends() {
        auto& s = *social->script();
        s.nextLogin = {.loggedIn = true, .userId = "9001", .accessToken = kToken};
        s.Reply(kGraphMe, GraphUser("9001", "Mia", Pic("me.png")));
        s.Reply(kGraphFriends, R"({"data":[)" + GraphUser("101", "Ann", Pic("ann.png")) + "," +
                                   GraphUser("102", "Bob", Pic("ann.png")) + "," + GraphUser("../../me", "Eve", "") +
                                   "]}");
        s.Reply(kInvitable, R"({"data":[)" + GraphUser("301", "Ivy", "") + "]}");
        server->SetFriendLevel("101", 12);
        server->SetFriendLevel("102", 7);
        server->SetFriendLevel("9001", 3);
    }

    // A login sets off several reads, and the friends' levels and the invitable friends can finish
    // in either order, so both are awaited. Returning after one of them would let a test look at
    // half-filled lists.
    void LogIn() {
        Facebook()->LoginWithFacebook();
        ASSERT_TRUE(
            Settle([] { return Facebook()->FriendsLevelDone() && !Facebook()->InvitableFriendsData().empty(); }));
    }

    [[nodiscard]] bool Logged(const std::string& text) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Nothing of a reply reached the log: no friend id, token, picture address or name.
    void ExpectNothingFromRepliesLogged() const {
        for (const std::string& line : log) {
            // The search is for substrings, so even a longer number that contains 101 would fail.
            // That is strict on purpose: ids, names and the token must not appear in any form,
            // including inside an address.
            for (const char* secret : {"101", "102", kToken, "/pic/", "Ann", "Ivy", "301"}) {
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
        }
    }

    static inline std::unique_ptr<GameServerFixture> server;
    std::shared_ptr<Engine::TestSocialSignIn> social;
    std::unique_ptr<FormsWorld> world;
    std::vector<std::string> log;

private:
    int m_log = 0;
};

TEST_F(SocialSession, LoginReadsProfileFriendsLevelsAndPicturesAndLogoutClearsThem) {
    ScriptFriends();
    // Differs from the level 3 that the server holds for the player. The leaderboard below must
    // show Lv.9, which proves that the player's own row uses the save.
    Save()->Level(9);
    LogIn();

    EXPECT_EQ(social->lastPermissions(), std::vector<std::string>{"public_profile"});
    EXPECT_EQ(Facebook()->SelfId(), "9001");
    EXPECT_EQ(Facebook()->MyData().at("name"), "Mia");
    EXPECT_EQ(Facebook()->FriendsId(), (std::vector<std::string>{"101", "102"}))
        << "the friend without a usable id is skipped";
    EXPECT_EQ(Facebook()->GetPlayerName("101"), "Ann");
    EXPECT_EQ(Facebook()->GetPlayerHead("102"), Pic("ann.png"));
    EXPECT_EQ(Facebook()->GetPlayerName("999"), "");
    EXPECT_EQ(Facebook()->FriendsData().at("101").at("level"), "12");
    EXPECT_EQ(Facebook()->FriendsData().at("102").at("level"), "7");
    EXPECT_EQ(Facebook()->InvitableFriendsData().count("301"), 1u);
    EXPECT_EQ(Save()->FacebookId(), "9001");
    // The levels of all friends are fetched with a single request. The player's id comes first,
    // then the friends in list order, joined by dashes, and the dropped friend's id is absent.
    const auto levels = server->RankingRequests(GameServerFixture::FriendsLevelRoute());
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].method, "GET");
    EXPECT_EQ(levels[0].Field("ids"), "9001-101-102");

    // A second read after the profile arrived asks nothing.
    const int profileReads = social->script()->GraphCallsTo(kGraphMe);
    Facebook()->GetMyData();
    world->harness.Step(3);
    EXPECT_EQ(social->script()->GraphCallsTo(kGraphMe), profileReads);

    // The leaderboard: the friend at 12, the player at 9, the friend at 7.
    SocialPanel* panel = SocialPanel::Create(nullptr);
    ASSERT_NE(panel, nullptr);
    panel->Refresh();
    world->harness.Step(1);
    // The player is sorted in among the friends by level, 12, 9, 7, and gets a row named You
    // instead of the profile's name.
    ASSERT_EQ(panel->items().size(), 3u);
    struct Row {
        const char* id;
        const char* name;
        const char* level;
        const char* medal;
    };
    const Row rows[] = {{"101", "Ann", "Lv.12", "cebian_jin"},
                        {"9001", "You", "Lv.9", "cebian_yin"},
                        {"102", "Bob", "Lv.7", "cebian_tong"}};
    for (std::size_t i = 0; i < 3; ++i) {
        MessageSocialProfile* row = panel->items()[i].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetId(), rows[i].id);
        EXPECT_EQ(row->rankText()->text, std::to_string(i + 1));
        EXPECT_EQ(row->nameText()->text, rows[i].name);
        EXPECT_EQ(row->levelText()->text, rows[i].level);
        ASSERT_NE(row->medal()->sprite, nullptr);
        EXPECT_EQ(row->medal()->sprite->key, rows[i].medal);
    }
    // The heads arrive from the server; two friends share one address.
    ASSERT_TRUE(Settle([&] {
        // A downloaded head is known by the picture's path in its sprite key. A row still showing
        // no sprite or the default head keeps the wait going.
        for (const auto& item : panel->items()) {
            auto* head = item.Get()->head();
            if (head->sprite == nullptr || head->sprite->key.find("/pic/") == std::string::npos) {
                return false;
            }
        }
        return true;
    }));
    // The login's dialogs out of the way, for a look at the board.
    FormsWorld::UI()->CloseAllLoadedUIForms();
    world->harness.Step(40);
    EXPECT_TRUE(world->harness.runtime().SaveScreenshot("social-leaderboard.png"));
    // The widths tell which picture landed on which row: the friends' image is 16 pixels wide and
    // the player's is 12.
    EXPECT_EQ(panel->items()[0].Get()->head()->sprite->width, 16.0f);
    EXPECT_EQ(panel->items()[1].Get()->head()->sprite->width, 12.0f);
    // A cached picture is shown at once, with no new download.
    const std::size_t downloads = server->server().RequestCount();
    Engine::Image* other = panel->items()[2].Get()->head();
    // Emptied first and checked with no step in between, so a sprite here can only have come
    // straight from the cache.
    other->sprite = nullptr;
    Facebook()->GetPictureFromUrl(other, Pic("ann.png"));
    ASSERT_NE(other->sprite, nullptr);
    EXPECT_EQ(server->server().RequestCount(), downloads);

    // Logging out takes effect over later steps, so the two lists are awaited before the remaining
    // ones are checked.
    Facebook()->LogOutFacebook();
    ASSERT_TRUE(Settle([] { return Facebook()->FriendsId().empty() && Facebook()->SelfId().empty(); }));
    EXPECT_TRUE(Facebook()->FriendsData().empty());
    EXPECT_TRUE(Facebook()->InvitableFriendsData().empty());
    EXPECT_TRUE(Facebook()->SortedFriendsData().empty());
    EXPECT_TRUE(Facebook()->MyData().empty());
    ExpectNothingFromRepliesLogged();
    // The panel was created without a parent and belongs to no form, so the test removes it
    // itself.
    Engine::GameObject::Destroy(panel->gameObject());
}

TEST_F(SocialSession, GraphFailuresLeaveTheListsEmptyAndTheGameGoing) {
    // The reads form a chain: profile first, then friends, then levels and invitable friends. Each
    // case breaks one link, and profileRead says whether the break comes after the profile, in
    // which case the player's id is known although the lists stay empty.
    struct Case {
        const char* name;
        const char* path;
        bool error; // else unreadable JSON
        bool profileRead;
    };
    const Case cases[] = {
        {"profile error", kGraphMe, true, false},
        {"profile not JSON", kGraphMe, false, false},
        {"friends error", kGraphFriends, true, true},
        {"friends not JSON", kGraphFriends, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptFriends();
        if (c.error) {
            // The error text itself carries a friend's id and the token, so a log line that
            // repeats the network's message would be caught by the check below. The unreadable
            // reply does the same with an id and a name.
            social->script()->Fail(c.path, "graph refused 101 " + std::string(kToken));
        } else {
            social->script()->Reply(c.path, "{\"data\": [101, \"Ann\"");
        }
        Facebook()->LoginWithFacebook();
        // Waits for the read that is meant to fail: the friends when the profile succeeds,
        // otherwise the profile. Comparing with exactly 1 works because the recorded calls are
        // emptied after every case.
        ASSERT_TRUE(
            Settle([&] { return social->script()->GraphCallsTo(c.profileRead ? kGraphFriends : kGraphMe) == 1; }));
        // Gives a wrong follow-up request time to appear, since the checks below are about things
        // that must not happen.
        world->harness.Step(10);
        EXPECT_TRUE(Facebook()->FriendsId().empty());
        EXPECT_TRUE(Facebook()->FriendsData().empty());
        EXPECT_EQ(social->script()->GraphCallsTo(kInvitable), 0) << "nothing follows a failed read";
        EXPECT_TRUE(server->RankingRequests(GameServerFixture::FriendsLevelRoute()).empty());
        EXPECT_EQ(Facebook()->SelfId().empty(), !c.profileRead);
        // The failed login must not leave the game paused.
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        ExpectNothingFromRepliesLogged();
        Facebook()->LogOutFacebook();
        // The next case needs a full logout, or its login would start with the id of this one.
        ASSERT_TRUE(Settle([] { return !Facebook()->IsFacebookLoggedIn() && Facebook()->SelfId().empty(); }));
        social->script()->graphCalls.clear();
        server->Clear();
        log.clear();
    }
}

TEST_F(SocialSession, PicturesThatCannotBeHadShowTheDefaultHead) {
    Engine::PictureCache::Limits limits;
    // Short enough that the slow picture, held back for 1.5 seconds, runs into it, while the other
    // cases fail for their own reasons.
    limits.timeoutSeconds = 0.5;
    Engine::PictureCache::SetLimits(limits);
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {
        {"not https", "http://127.0.0.1:9/pic/ann.png"},
        {"wider than the cap", Pic("huge.png")},
        {"not a picture", Pic("garbage.png")},
        {"missing", Pic("none.png")},
        {"too slow", Pic("slow.png")},
    };
    auto* holder = Engine::GameObject::Create("Heads");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image starts with a different sprite, so finding the default head afterwards shows
        // that the failure put it there.
        auto* image = Engine::GameObject::Create(c.name, holder)->AddComponent<Engine::Image>();
        (void)image->SetSpriteByKey("frame_avatar");
        log.clear();
        Facebook()->GetPictureFromUrl(image, c.url);
        ASSERT_TRUE(
            Settle([&] { return image->sprite != nullptr && image->sprite->key == KVFacebookHelper::kDefaultHead; }));
        // Nothing is remembered for the address, so a later request can try again after a passing
        // fault.
        EXPECT_EQ(Engine::PictureCache::Cached(c.url), nullptr) << "a failure is not kept";
        // All five failures log this same text, whatever the cause, so the line says nothing about
        // which of them took place.
        EXPECT_TRUE(Logged("unable to complete ssl connection"));
        EXPECT_FALSE(Logged("/pic/")) << "the address came from a reply";
    }
    // An empty address changes nothing.
    auto* image = Engine::GameObject::Create("Empty", holder)->AddComponent<Engine::Image>();
    // With an empty address neither a download nor the default head follows. The image stays
    // without a sprite.
    Facebook()->GetPictureFromUrl(image, "");
    world->harness.Step(2);
    EXPECT_EQ(image->sprite, nullptr);
    Engine::GameObject::Destroy(holder);
}

TEST_F(SocialSession, SubmissionsSendTheirGetLinesAndCheckTheReply) {
    ScriptFriends();
    LogIn();
    // Set after the login so that the submitted level is known: both kinds of submission must
    // carry 14.
    Save()->Level(14);
    struct Case {
        const char* name;
        // Without a value the server gives its ordinary accepting answer. With one, that text is
        // sent as it stands.
        std::optional<std::string> reply;
        const char* outcome;
    };
    const Case cases[] = {
        {"accepted with a line break", std::nullopt, "Successfully submitted %s data to server."},
        {"refused", std::string("fail~"), "Failed to submit %s data"},
        {"unreadable", std::string("<html>502</html>"), "Failed to submit %s data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each answer is tried on both routes, as level and score go out through separate calls
        // but share the reading of the reply and the wording of the log.
        for (const bool level : {true, false}) {
            const std::string route =
                level ? GameServerFixture::SubmitLevelRoute() : GameServerFixture::SubmitScoreRoute();
            server->SetRankingReply(route, c.reply);
            // The server's request list grows from case to case, so the check is for one more than
            // before, not for a fixed count.
            const std::size_t before = server->RankingRequests(route).size();
            log.clear();
            if (level) {
                Facebook()->SubmitCurrentLevel();
            } else {
                Facebook()->SubmitScore(4321, 14);
            }
            char expected[80];
            // The longest message, the accepted level, has 44 characters, so it fits the buffer
            // with room for the terminator. A longer wording would be cut, and the shortened text
            // would still match as a substring.
            std::snprintf(expected, sizeof expected, c.outcome, level ? "level" : "score");
            const std::string line = expected;
            ASSERT_TRUE(Settle([&] { return Logged(line); })) << line;
            const auto sent = server->RankingRequests(route);
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back().method, "GET");
            EXPECT_EQ(sent.back().Field("id"), "9001");
            EXPECT_EQ(sent.back().Field("level"), "14");
            // A level submission has no score field, which reads back as an empty string.
            EXPECT_EQ(sent.back().Field("score"), level ? "" : "4321");
        }
    }
    ExpectNothingFromRepliesLogged();
}

// Builds the JSON by joining text without escaping, so the arguments must not contain quotes or
// backslashes. A null data leaves the key out altogether, which is different from an empty one:
// the requests without it are judged by their message.
std::string Request(const char* app, const char* from, const char* to, const char* id, const char* message,
                    const char* data) {
    std::string r = R"({"application":{"id":")" + std::string(app) + R"("},"from":{"id":")" + from +
                    R"("},"to":{"id":")" + to + R"("},"id":")" + id + R"(","message":")" + message + "\"";
    if (data != nullptr) {
        r += R"(,"data":")" + std::string(data) + "\"";
    }
    return r + "}";
}

TEST_F(SocialSession, LifeRequestsAreFiledShownTakenAndSentBack) {
    ScriptFriends();
    // Every entry tests one rule. 5001 is a life from a friend, 5002 a second one from the same
    // friend, 5003 a friend's plea, and 5004 comes from a stranger. 5005 belongs to another app
    // and 5006 to another recipient. 5007 has no data but a message that marks it as a life, 5008
    // has a message that means nothing, 5009 has an unusable sender, and the last entry is no
    // object at all.
    const std::string requests = R"({"data":[)" + Request("test-app", "101", "9001", "5001", "", "SendLife") + "," +
                                 Request("test-app", "101", "9001", "5002", "", "SendLife") + "," +
                                 Request("test-app", "101", "9001", "5003", "", "AskLife") + "," +
                                 Request("test-app", "555", "9001", "5004", "", "SendLife") + "," +
                                 Request("other-app", "102", "9001", "5005", "", "SendLife") + "," +
                                 Request("test-app", "102", "8888", "5006", "", "SendLife") + "," +
                                 Request("test-app", "102", "9001", "5007", "Give you a Life !", nullptr) + "," +
                                 Request("test-app", "102", "9001", "5008", "hello", nullptr) + "," +
                                 Request("test-app", "../x", "9001", "5009", "", "SendLife") + "," +
                                 R"("not a request"]})";
    social->script()->Reply(KVFacebookHelper::kRequestsPath, requests);
    LogIn();
    using Messages = KVFacebookHelper::Messages;
    // The maps go from sender to request id, so there is at most one life per friend. The first
    // one seen wins, which is why 5001 stays and 5002 goes.
    EXPECT_EQ(Facebook()->SendLifeMessages(), (Messages{{"101", "5001"}, {"102", "5007"}}));
    EXPECT_EQ(Facebook()->AskLifeMessages(), (Messages{{"101", "5003"}}));
    // Collected afresh from the recorded graph calls each time it is called, in the order they
    // were made, so back() is the newest deletion.
    const auto deletions = [&] {
        std::vector<std::string> paths;
        for (const auto& [method, path] : social->script()->graphCalls) {
            if (method == Engine::GraphMethod::Delete) {
                paths.push_back(path);
            }
        }
        return paths;
    };
    EXPECT_EQ(deletions(), (std::vector<std::string>{"/5002", "/5004"}))
        << "a second life from one friend and a stranger's are deleted; other apps', others' and unreadable ones stay";

    FormsWorld::UI()->CloseAllLoadedUIForms();
    MessagePanel* panel = MessagePanel::Create(nullptr);
    ASSERT_NE(panel, nullptr);
    panel->Refresh();
    world->harness.Step(1);
    auto rows = panel->Rows();
    // The two offered lives come before the plea, each group in order of sender.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->messageText()->text, "Ann sent you a life!");
    EXPECT_EQ(rows[0]->buttonText()->text, "Accept");
    EXPECT_EQ(rows[1]->messageText()->text, "Bob sent you a life!");
    EXPECT_EQ(rows[2]->messageText()->text, "Ann asks you for a life.");
    EXPECT_EQ(rows[2]->buttonText()->text, "Send");
    world->harness.Step(40);
    EXPECT_TRUE(world->harness.runtime().SaveScreenshot("social-messages.png"));

    // Lives full: the life stays offered.
    Save()->Life(5);
    // With five lives the tap opens a dialog instead. The row stays and the deletions remain at
    // two, so the friend's gift is not lost.
    rows[0]->button()->Invoke();
    world->harness.Step(2);
    EXPECT_EQ(AccountDialogs::Requests().back().userData, "100236");
    EXPECT_EQ(panel->Rows().size(), 3u);
    EXPECT_EQ(deletions().size(), 2u);
    // Four of five: one more, and only then the request goes.
    Save()->Life(4);
    // The same row can be used again because the refused tap left the list alone.
    rows[0]->button()->Invoke();
    world->harness.Step(2);
    EXPECT_EQ(Save()->Life(), 5);
    EXPECT_EQ(deletions().back(), "/5001");
    EXPECT_EQ(Facebook()->SendLifeMessages(), (Messages{{"102", "5007"}}));
    // Accepting removes a row, so the list is fetched anew before it is used: the plea was at
    // index 2 and is now at index 1.
    rows = panel->Rows();
    ASSERT_EQ(rows.size(), 2u);

    // Sending a life back: cancelled keeps the row, an error tells the player, a sent one removes it.
    auto& replies = social->script()->appRequestReplies;
    // One reply is used up per tap, in this order. The first text is the network's answer and the
    // second its error, so the three taps meet a cancellation, an error and a success.
    replies.push_back({R"({"cancelled":"true"})", ""});
    replies.push_back({"", "network down"});
    replies.push_back({R"({"request":"77","to":["101"]})", ""});
    MessageProfile* ask = rows[1];
    ask->button()->Invoke();
    world->harness.Step(3);
    EXPECT_EQ(panel->Rows().size(), 2u);
    ask->button()->Invoke();
    world->harness.Step(3);
    EXPECT_EQ(AccountDialogs::Requests().back().userData, "100204");
    EXPECT_EQ(panel->Rows().size(), 2u);
    ask->button()->Invoke();
    world->harness.Step(3);
    EXPECT_EQ(panel->Rows().size(), 1u);
    EXPECT_TRUE(Facebook()->AskLifeMessages().empty());
    EXPECT_EQ(deletions().back(), "/5003");
    const auto& sent = social->script()->appRequests;
    // All three taps reached the network, and only the last one deleted the plea. Deleting it
    // earlier would take away the player's chance to try again.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent.back().to, std::vector<std::string>{"101"});
    // Answering a plea goes out as a life, so the friend's game files it among the offered ones.
    EXPECT_EQ(sent.back().data, "SendLife");
    EXPECT_EQ(sent.back().message, "Here's a life for you!");
    ExpectNothingFromRepliesLogged();
    Engine::GameObject::Destroy(panel->gameObject());
}

TEST_F(SocialSession, TheFriendsFormChoosesEveryFriendAndAsksTheChosenOnes) {
    ScriptFriends();
    LogIn();
    FormsWorld::UI()->CloseAllLoadedUIForms();
    world->harness.Step(30);
    auto* form = world->Open<InviteFriendForm>(UIFormId::InviteFriendForm);
    ASSERT_NE(form, nullptr);
    world->harness.Step(40);
    EXPECT_TRUE(world->harness.runtime().SaveScreenshot("social-invite-form.png"));
    auto rows = form->Items();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->nameText()->text, "Ann");
    EXPECT_TRUE(rows[0]->IsSelected() && rows[1]->IsSelected()) << "opening chooses every friend";
    EXPECT_TRUE(form->SelectAllShown());
    // Dropping one of two friends clears the select-all mark but leaves the OK button usable. The
    // button goes dead only when the second is dropped as well.
    rows[0]->selectButton()->Invoke();
    EXPECT_FALSE(form->SelectAllShown());
    EXPECT_TRUE(form->okButton()->interactable);
    rows[1]->selectButton()->Invoke();
    EXPECT_FALSE(form->okButton()->interactable) << "nobody chosen";
    // From an empty choice this selects everyone again, in list order.
    form->selectAllButton()->Invoke();
    EXPECT_EQ(form->SelectList(), (std::vector<std::string>{"101", "102"}));

    auto& replies = social->script()->appRequestReplies;
    // The cancelled flag is a plain boolean here, while the message panel's test sends it as text.
    // Both forms have to keep the dialog open.
    replies.push_back({R"({"cancelled":true})", ""});
    replies.push_back({R"({"request":"79","to":["101","102"]})", ""});
    form->okButton()->Invoke();
    world->harness.Step(3);
    EXPECT_TRUE(FormsWorld::IsOpen(UIFormId::InviteFriendForm)) << "a cancelled ask keeps the form";
    form->okButton()->Invoke();
    world->harness.Step(3);
    EXPECT_FALSE(FormsWorld::IsOpen(UIFormId::InviteFriendForm));
    const auto& sent = social->script()->appRequests;
    // The cancelled ask was sent too, so the count is two, and the second request repeats the same
    // choice.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().to, (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(sent.back().data, "AskLife");
    EXPECT_EQ(sent.back().message, "Could you send me a life?");
}

TEST_F(SocialSession, SendAllSendsOneRequestToEveryFriendOnTheBoard) {
    ScriptFriends();
    LogIn();
    SocialPanel* panel = SocialPanel::Create(nullptr);
    ASSERT_NE(panel, nullptr);
    panel->Refresh();
    // One reply is enough, because all friends must go into a single request.
    social->script()->appRequestReplies.push_back({R"({"request":"78"})", ""});
    panel->SendAllFriendsLifeBtnClicked();
    world->harness.Step(3);
    const auto& sent = social->script()->appRequests;
    ASSERT_EQ(sent.size(), 1u);
    // The board also has a row for the player, 9001, who must not be sent a life.
    EXPECT_EQ(sent[0].to, (std::vector<std::string>{"101", "102"})) << "the player is left out";
    EXPECT_EQ(sent[0].data, "SendLife");
    Engine::GameObject::Destroy(panel->gameObject());
}

TEST_F(SocialSession, AnOlderGiveUpNeverStopsANewerFriendsLevelRequest) {
    ScriptFriends();
    LogIn();
    // Forgets the requests and levels of the login. The new level 30 differs from the earlier 12,
    // so a leftover value cannot pass for the new answer.
    server->Clear();
    server->SetFriendLevel("101", 30);
    server->SetRankingDelay(std::chrono::milliseconds(1000));
    // Game time follows real time here, so the server's delay and the give-ups meet as on a phone.
    const auto runFor = [&](double seconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            world->harness.Step(1);
            // About 60 steps per second of real time. Settle's shorter sleep would let the game's
            // give-up timers outrun the server's delay.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    };
    Facebook()->GetFriendsLevel();
    runFor(1.4);
    // The first answer, delayed by 1.0 second, is due by now, and this request's own is due at
    // about 2.4 seconds on the same scale. A timer left over from the first request that goes off
    // in between must not end the second.
    Facebook()->GetFriendsLevel();
    // Paced like runFor, so game time never runs ahead of the server's real-time delay.
    const auto answered = [&](double seconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!Facebook()->FriendsLevelDone() && std::chrono::steady_clock::now() < until) {
            world->harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return Facebook()->FriendsLevelDone();
    };
    ASSERT_TRUE(answered(4.0)) << "the newer request was answered";
    EXPECT_EQ(Facebook()->FriendsData().at("101").at("level"), "30");

    // Alone, a request slower than its give-up is abandoned and its answer ignored.
    server->SetFriendLevel("101", 31);
    // The level 31 marks the late answer. If it were taken after the give-up, the friend's level
    // would change from 30 to 31, which the last check would notice.
    server->SetRankingDelay(std::chrono::milliseconds(5000));
    Facebook()->GetFriendsLevel();
    // The give-up runs on game time: step past it at once, well before the server's real-time answer, so a
    // loaded machine cannot let the answer win the race.
    world->harness.StepSeconds(static_cast<float>(KVFacebookHelper::kFriendsLevelGiveUp) + 0.3f);
    // The done flag was true after the previous request, so this also shows that a new request
    // resets it and that giving up does not count as done.
    EXPECT_FALSE(Facebook()->FriendsLevelDone());
    runFor(5.5); // the late answer arrives meanwhile and is ignored
    EXPECT_FALSE(Facebook()->FriendsLevelDone());
    EXPECT_EQ(Facebook()->FriendsData().at("101").at("level"), "30");
}

TEST_F(SocialSession, TheNetworksScreensPauseTheGameButNeverFreezeIt) {
    ScriptFriends();
    // The game hands the network this callback: false means its screens cover the game, true that
    // the game is visible again. It is checked before use because calling an empty std::function
    // throws.
    auto& hide = social->script()->hideGame;
    ASSERT_TRUE(hide);
    hide(false);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    hide(true);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // The login ends while the screens still cover the game.
    hide(false);
    // Nobody calls the callback with true here, so the end of the login has to restore the time
    // scale by itself.
    Facebook()->LoginWithFacebook();
    ASSERT_TRUE(Settle([] { return !Facebook()->IsLoginOutstanding(); }));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // The network never says the game is shown again.
    hide(false);
    // Game speed is zero at this point, so the timeout has to count time that is not scaled, or it
    // would not run out. One second is added to step clearly past it.
    world->harness.StepSeconds(static_cast<float>(KVFacebookHelper::kHiddenGameTimeout) + 1.0f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(SocialSession, ALoginTheNetworkNeverAnswersEndsAsAFailure) {
    // Puts the network's answer a million frames away. The scripted login would succeed, so a
    // failure below can come only from the game's own timeout.
    social->script()->frames = 1'000'000;
    social->script()->nextLogin = {.loggedIn = true, .userId = "9001"};
    Facebook()->LoginWithFacebook();
    Facebook()->LoginWithFacebook();
    EXPECT_EQ(social->script()->loginCalls, 1) << "a second tap sends no second login";
    // Until the timeout the login counts as outstanding, which is what made the second tap do
    // nothing.
    world->harness.StepSeconds(static_cast<float>(KVFacebookHelper::kLoginTimeout) + 1.0f);
    EXPECT_FALSE(Facebook()->IsLoginOutstanding());
    const auto& requests = AccountDialogs::Requests();
    // Searches the whole list instead of the last entry, because other dialogs may have been asked
    // for as well.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const auto& r) { return r.open && r.id == UIFormId::AccountLoginFailForm; }));
}

TEST_F(SocialSession, ConnectPromptOpensEveryThirdStartAndEndsItsStateOnEveryRoad) {
    // The three roads out of the prompt are closing it, confirming it offline, and confirming it
    // with a login that works but a save fetch that does not. Each must end the popup state, since
    // a state that stays current would hold up whatever is queued behind it.
    struct Case {
        const char* name;
        bool online;
        bool ok; // else the close button
        bool fetchFails;
    };
    const Case cases[] = {{"closed", true, false, false},
                          {"OK without network", false, true, false},
                          {"OK, signed in, but the save's fetch fails", true, true, true}};
    // The popup queue runs on the map.
    auto& procedures = GameEntry::Procedure->Manager();
    // The procedure may not be registered in this world yet, so it is added on demand before the
    // change of state.
    if (procedures.Get<ProcedureMain>() == nullptr) {
        procedures.Add(std::make_unique<ProcedureMain>());
    }
    procedures.ChangeState<ProcedureMain>();
    world->harness.Step(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag that limits the prompt to once a run outlives a case, so it is cleared here. A
        // login count of 3 then allows the prompt, and the empty id makes the player count as not
        // connected.
        ConnectFacebookFormState::ResetShownThisRun();
        Save()->LoginCount(3);
        Save()->FacebookId("");
        Engine::Application::SetInternetReachability(c.online
                                                         ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : Engine::NetworkReachability::NotReachable);
        // The network's replies are all in order, and just the game server's fetch is set to fail,
        // so the fault strikes after the sign-in itself has succeeded.
        if (c.fetchFails) {
            ScriptFriends();
            server->SetMode(GameServerFixture::Route::Fetch, GameServerFixture::Mode::Fail);
        }
        UIFormStateManger::Instance()->PushState(UIFormStateType::ConnectFacebookFormState);
        ASSERT_TRUE(world->harness.StepUntil([] { return FormsWorld::IsOpen(UIFormId::ConnectFacebookForm); }, 60));
        world->harness.Step(30);
        EXPECT_EQ(Plinthra::Test::GameHarness::TopmostVisibleForm(),
                  AssetUtility::GetUIFormAsset("ConnectFacebookForm"));
        if (c.online) {
            EXPECT_TRUE(world->harness.runtime().SaveScreenshot("social-connect-prompt.png"));
        }
        EXPECT_TRUE(Facebook()->ShowConnectTip());
        auto* form = UIExtension::GetUIForm(FormsWorld::UI(), UIFormId::ConnectFacebookForm);
        auto* title = form->gameObject()->FindChild("Ani/Bg/TitleBg/Title")->GetComponent<Engine::Label>();
        EXPECT_EQ(title->text, "Play with friends!");
        auto* button =
            form->gameObject()->FindChild(c.ok ? "Ani/Bg/BtnOk" : "Ani/Bg/BtnClose")->GetComponent<Engine::Button>();
        button->Invoke();
        // Waits in real time, because the last case has to hear from the game server before its
        // state can end.
        ASSERT_TRUE(Settle([] { return UIFormStateManger::Instance()->CurrState() == nullptr; }))
            << "the popup state ended";
        EXPECT_FALSE(FormsWorld::IsOpen(UIFormId::ConnectFacebookForm));
        if (c.ok) {
            // Without network, or signed in with the save's fetch failing: the network-error message.
            EXPECT_EQ(AccountDialogs::Requests().back().id, UIFormId::DialogForm);
            EXPECT_EQ(AccountDialogs::Requests().back().userData, "100204");
        }
        if (c.fetchFails) {
            // The id is written to the save only if the whole sign-in works. The server is shared
            // by the tests, so its normal mode is put back straight away.
            EXPECT_TRUE(Save()->FacebookId().empty()) << "the failed sign-in links nothing";
            server->SetMode(GameServerFixture::Route::Fetch, GameServerFixture::Mode::Normal);
        }
        // Once a run is enough.
        UIFormStateManger::Instance()->PushState(UIFormStateType::ConnectFacebookFormState);
        // The login count is still 3, so it is the once-a-run flag alone that keeps the prompt
        // closed.
        world->harness.Step(5);
        EXPECT_FALSE(FormsWorld::IsOpen(UIFormId::ConnectFacebookForm));
        FormsWorld::UI()->CloseAllLoadedUIForms();
        world->harness.Step(5);
    }
    // A start that is not a third one shows nothing.
    ConnectFacebookFormState::ResetShownThisRun();
    // The flag was cleared just above, so here it is the count of 4 that keeps the prompt away.
    Save()->LoginCount(4);
    UIFormStateManger::Instance()->PushState(UIFormStateType::ConnectFacebookFormState);
    world->harness.Step(5);
    EXPECT_FALSE(FormsWorld::IsOpen(UIFormId::ConnectFacebookForm));
}

} // namespace

namespace {

// The screen point at the middle of an interface node.
Engine::Vec2 MiddleOf(const Engine::GameObject* node) {
    const auto* rect = node->GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = nullptr;
    // Looks for the nearest canvas, beginning with the node itself. The node needs a RectTransform
    // and a canvas at or above it, as both are used without a check.
    for (const Engine::GameObject* o = node; o != nullptr && canvas == nullptr; o = o->parent()) {
        canvas = o->GetComponent<Engine::Canvas>();
    }
    Engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // The cast is there because the view is reached through a non-const call. The canvas is not
    // changed here.
    const Engine::CameraView view = const_cast<Engine::Canvas*>(canvas)->rootCanvas()->view();
    // Corners 0 and 2 lie opposite each other, so their mean is the middle: (100, 200) and (300,
    // 260) give (200, 230).
    const Engine::Vec2 a = view.WorldToScreen(corners[0]);
    const Engine::Vec2 b = view.WorldToScreen(corners[2]);
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

// What a finger at the middle of `node` meets is `node` or inside it.
bool Reachable(const Engine::GameObject* node) {
    // Starts at the top-most thing under the point and climbs. A hit on a child of the node
    // counts, while a hit on something that covers it does not.
    for (const Engine::GameObject* hit = Engine::UiSystem::Raycast(MiddleOf(node)); hit != nullptr;
         hit = hit->parent()) {
        if (hit == node) {
            return true;
        }
    }
    return false;
}

// The middle of `node` shows inside the box's rectangle.
bool Inside(const Engine::GameObject* box, const Engine::GameObject* node) {
    Engine::Vec3 corners[4];
    box->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
    Engine::Vec3 middle[4];
    node->GetComponent<Engine::RectTransform>()->GetWorldCorners(middle);
    // Only the height is compared, as these lists scroll up and down. With a box from 0 to 400, a
    // row from -30 to 50 has its middle at 10 and counts as inside although part of it sticks out.
    // A middle exactly on the edge does not count.
    const float y = (middle[0].y + middle[2].y) * 0.5f;
    return y > corners[0].y && y < corners[2].y;
}

// What the entry dialog's friends' score board shows: which block, and each row as "rank name score".
struct BoardView {
    std::string block;
    std::vector<std::string> rows;
};

// The names of all active blocks are joined, so two blocks shown at once give a text that matches
// no expected value. Rows whose handle is empty are left out.
BoardView Read(const FBRankPanel* panel) {
    BoardView view;
    const std::pair<Engine::GameObject*, const char*> blocks[] = {{panel->connected(), "connected"},
                                                                  {panel->notConnected(), "not connected"},
                                                                  {panel->notLoaded(), "not loaded"},
                                                                  {panel->noFriend(), "no friend"}};
    for (const auto& [object, name] : blocks) {
        if (object != nullptr && object->activeSelf()) {
            view.block += name;
        }
    }
    for (const auto& item : panel->items()) {
        if (const RankFriendProfile* row = item.Get()) {
            view.rows.push_back(row->rankText()->text + " " + row->nameText()->text + " " + row->scoreText()->text);
        }
    }
    return view;
}

} // namespace

// Many friends: each list stays inside its box, and drags up it bring its last row under the finger.
TEST_F(SocialSession, LongFriendListsScrollToTheirLastRowWhichAnswersATap) {
    // Enough rows to overflow the box in each of the three lists. A check further down fails if
    // the last row can be seen without scrolling.
    constexpr int kFriendCount = 14;
    std::string friends;
    std::string requests;
    for (int i = 0; i < kFriendCount; ++i) {
        // Ids run from 101 to 114, request ids from 5001 to 5014 and levels from 40 down to 27, so
        // the friends' order by level is also their order by id.
        const std::string id = std::to_string(101 + i);
        friends += (i > 0 ? "," : "") + GraphUser(id, "Friend " + std::to_string(i + 1), "");
        // The temporary strings behind c_str() live until the end of this statement, long enough
        // for Request to copy them.
        requests += (i > 0 ? "," : "") +
                    Request("test-app", id.c_str(), "9001", std::to_string(5001 + i).c_str(), "", "SendLife");
        server->SetFriendLevel(id, 40 - i);
    }
    auto& s = *social->script();
    s.nextLogin = {.loggedIn = true, .userId = "9001", .accessToken = kToken};
    s.Reply(kGraphMe, GraphUser("9001", "Mia", ""));
    s.Reply(kGraphFriends, R"({"data":[)" + friends + "]}");
    // Not needed by the lists themselves, but LogIn waits until an invitable friend has arrived.
    s.Reply(kInvitable, R"({"data":[)" + GraphUser("301", "Ivy", "") + "]}");
    s.Reply(KVFacebookHelper::kRequestsPath, R"({"data":[)" + requests + "]}");
    server->SetFriendLevel("9001", 3);
    LogIn();
    FormsWorld::UI()->CloseAllLoadedUIForms();
    world->harness.Step(30);

    // Describes one list so that the loop below can treat all three alike: show opens it and
    // returns the scroll box and the last row, target names what to tap, and check looks at the
    // effect.
    struct List {
        const char* name;
        std::size_t rows;
        // The list's box and its last row, once it is shown.
        std::function<std::pair<Engine::GameObject*, Engine::GameObject*>()> show;
        // Where a tap on the last row goes (null: a row without buttons), and what it did.
        Engine::GameObject* (*target)(Engine::GameObject* row);
        std::function<void(Engine::GameObject* row)> check;
    };
    // Captured by reference, because show fills them in while the loop runs. They are read again
    // by the message check and by the clean-up.
    MessagePanel* messages = nullptr;
    SocialPanel* board = nullptr;
    const List lists[] = {
        {"messages", kFriendCount,
         [&] {
             messages = MessagePanel::Create(nullptr);
             messages->Refresh();
             Engine::GameObject* content = messages->Rows().back()->gameObject()->parent();
             return std::pair{content->parent(), messages->Rows().back()->gameObject()};
         },
         [](Engine::GameObject* row) { return row->GetComponent<MessageProfile>()->button()->gameObject(); },
         [&](Engine::GameObject*) {
             EXPECT_EQ(Save()->Life(), 4) << "the last friend's life is taken";
             EXPECT_EQ(messages->Rows().size(), static_cast<std::size_t>(kFriendCount - 1)) << "and its row gone";
         }},
        {"leaderboard", kFriendCount + 1,
         [&] {
             board = SocialPanel::Create(nullptr);
             board->Refresh();
             Engine::GameObject* last = board->items().back().Get()->gameObject();
             return std::pair{last->parent()->parent(), last};
         },
         [](Engine::GameObject*) -> Engine::GameObject* { return nullptr; }, [](Engine::GameObject*) {}},
        {"friends form", kFriendCount,
         [&] {
             auto* form = world->Open<InviteFriendForm>(UIFormId::InviteFriendForm);
             Engine::GameObject* last = form->Items().back()->gameObject();
             return std::pair{last->parent()->parent(), last};
         },
         [](Engine::GameObject* row) { return row->GetComponent<FriendProfile>()->selectButton()->gameObject(); },
         [](Engine::GameObject* row) {
             EXPECT_FALSE(row->GetComponent<FriendProfile>()->IsSelected()) << "the tap unchose the last friend";
         }},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        const auto [box, last] = list.show();
        world->harness.Step(40);
        ASSERT_NE(box, nullptr);
        // Confirms that the node returned really is in the full list, since a panel with fewer
        // rows might not need to scroll.
        ASSERT_EQ(last->parent()->children().size(), list.rows);
        EXPECT_FALSE(Inside(box, last)) << "the last row starts below the box, hidden";

        const Engine::Vec2 from = MiddleOf(box);
        bool reached = false;
        // Each round drags 250 pixels up from the middle of the box, so eight rounds cover up to
        // 2000. The loop stops as soon as the row is reached.
        for (int drag = 0; drag < 8 && !reached; ++drag) {
            world->harness.PointerDown(from.x, from.y);
            world->harness.Step(1);
            // The finger moves in ten parts of 25 pixels with a step after each, so the interface
            // sees a drag in progress and not a jump.
            for (int i = 1; i <= 10; ++i) {
                world->harness.PointerMove(from.x, from.y - 25.0f * static_cast<float>(i));
                world->harness.Step(1);
            }
            world->harness.PointerUp(from.x, from.y - 250.0f);
            // Lets the list come to rest, so the position that is judged is also the one the tap
            // will meet.
            world->harness.StepSeconds(1.0f);
            Engine::GameObject* target = list.target(last);
            // A row can lie inside the box while something covers its button, so rows with a
            // button must also answer a ray at its middle.
            reached = Inside(box, last) && (target == nullptr || Reachable(target));
        }
        ASSERT_TRUE(reached) << "no drag brought the last row into the box";
        if (Engine::GameObject* target = list.target(last)) {
            const Engine::Vec2 at = MiddleOf(target);
            // Room for one more life, just before the tap (the lives' own clock may have filled them).
            Save()->Life(3);
            // Restarting the lives' clock at this moment keeps a refill out of the count: 3 lives
            // plus the friend's one must give exactly the 4 that the message check expects.
            Save()->LifeConsumeTime(Utils::GetTimeNow());
            world->harness.Tap(at.x, at.y);
            world->harness.StepSeconds(0.5f);
        }
        list.check(last);
        FormsWorld::UI()->CloseAllLoadedUIForms();
        // The panels were created without a parent, so closing the forms does not remove them. The
        // casts give the two types a common one for the list.
        for (Engine::Component* panel :
             {static_cast<Engine::Component*>(messages), static_cast<Engine::Component*>(board)}) {
            if (panel != nullptr) {
                Engine::GameObject::Destroy(panel->gameObject());
            }
        }
        // Reset, or the next round would destroy the same panel a second time.
        messages = nullptr;
        board = nullptr;
        world->harness.Step(10);
    }
}

TEST_F(SocialSession, EntryDialogsScoreBoardRanksTheFriendsByTheirBestScoreOfTheLevel) {
    struct Case {
        const char* name;
        bool loggedIn;
        // No value and an empty text are different cases: without a value the server answers from
        // the scores set in the loop, while an empty text is sent as the answer itself.
        std::optional<std::string> reply; // the server's raw answer; none: the scores set below
        int ownBest;
        BoardView shown;
    };
    // In the second case the server lists no score for the player, so the save's 950 is ranked
    // between 1200 and 400. In the third it lists 700, and that value is shown once, even though
    // the save holds 950. In the last, the entry 102,lots has no number, so reading stops there
    // and the player's 5 after it is not used.
    const std::vector<Case> cases = {
        {"logged out", false, std::nullopt, 0, {"not connected", {}}},
        {"friends and the player", true, std::nullopt, 950, {"connected", {"1 Bob 1200", "2 You 950", "3 Ann 400"}}},
        {"the player's own listed score counts once",
         true,
         "9001,700-101,400",
         950,
         {"connected", {"1 You 700", "2 Ann 400"}}},
        {"no scores and no best", true, "NoData", 0, {"no friend", {}}},
        {"only the player's best", true, "", 300, {"connected", {"1 You 300"}}},
        {"a broken entry ends the list", true, "101,400-102,lots-9001,5", 0, {"connected", {"1 Ann 400"}}},
    };
    ScriptFriends();
    LogIn();
    EnterForm* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenEntryDialog(5, form));
    FBRankPanel* panel = form->rankPanel();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetRankingReply(GameServerFixture::FriendsScoreRoute(), c.reply);
        server->SetFriendScore(5, "101", 400);
        server->SetFriendScore(5, "102", 1200);
        // Scores once fetched are kept for the level, so without this the second case onwards
        // would show old rows and send no request.
        LevelManager::Instance()->ClearRankData();
        Save()->HighScore().clear();
        if (c.ownBest > 0) {
            Save()->HighScore()[std::to_string(5)] = c.ownBest;
        }
        // Changes just the network's answer to whether the player is logged in. The friends read
        // at login stay in place, so setting it back is enough for the next case.
        social->script()->loggedIn = c.loggedIn;
        const std::size_t asked = server->RankingRequests(GameServerFixture::FriendsScoreRoute()).size();
        panel->Refresh(5);
        if (!c.loggedIn) {
            world->harness.Step(2);
            EXPECT_EQ(Read(panel).block, c.shown.block);
            EXPECT_EQ(server->RankingRequests(GameServerFixture::FriendsScoreRoute()).size(), asked);
            social->script()->loggedIn = true;
            continue;
        }
        // Read directly after the refresh with no step in between, so the waiting block must come
        // up at once.
        EXPECT_EQ(Read(panel).block, "not loaded") << "while the scores are asked for";
        EXPECT_GT(MaskForm::ShowCount(), 0) << "the input waits for the answer";
        ASSERT_TRUE(Settle([&] { return Read(panel).block != "not loaded"; }));
        const BoardView view = Read(panel);
        EXPECT_EQ(view.block, c.shown.block);
        EXPECT_EQ(view.rows, c.shown.rows);
        const auto requests = server->RankingRequests(GameServerFixture::FriendsScoreRoute());
        // One request per refresh, asking for the player and both friends together, just as for
        // the levels.
        ASSERT_EQ(requests.size(), asked + 1);
        EXPECT_EQ(requests.back().method, "GET");
        EXPECT_EQ(requests.back().Field("level"), "5");
        EXPECT_EQ(requests.back().Field("ids"), "9001-101-102");
        // Known now: the next refresh asks nothing.
        panel->Refresh(5);
        // No step is needed before the rows are compared, since they come from the scores already
        // held.
        EXPECT_EQ(server->RankingRequests(GameServerFixture::FriendsScoreRoute()).size(), asked + 1);
        EXPECT_EQ(Read(panel).rows, c.shown.rows);
        if (std::string(c.name) == "friends and the player") {
            // Dropped into its place below the dialog, for a look at the rows.
            form->rankNode()->transform().localPosition = {0.0f, 0.0f, 0.0f};
            // Waits for the first row's downloaded head, so that the picture saved below does not
            // show the default one.
            ASSERT_TRUE(Settle([&] {
                return panel->items().front().Get()->head()->sprite != nullptr &&
                       panel->items().front().Get()->head()->sprite->key.find("/pic/") != std::string::npos;
            }));
            world->harness.Step(30);
            EXPECT_TRUE(world->harness.runtime().SaveScreenshot("entry-dialog-friends-scores.png"));
        }
    }
    // The server outlives this test, so the last raw answer is taken away again.
    server->SetRankingReply(GameServerFixture::FriendsScoreRoute(), std::nullopt);
    ExpectNothingFromRepliesLogged();
}

// A request the server is slow to answer is given up after its time, or when the dialog closes; an older
// give-up never stops a newer request.
TEST_F(SocialSession, AFriendsScoreRequestIsGivenUpByItsOwnTimerOrWhenTheDialogCloses) {
    ScriptFriends();
    LogIn();
    server->SetFriendScore(7, "101", 50);
    // The delay is real time, while the steps below run game time as fast as they can, so the
    // give-ups come before any answer.
    server->SetRankingDelay(std::chrono::milliseconds(4000));
    LevelManager* levels = LevelManager::Instance();
    levels->ClearRankData();

    // Masks are counted, not switched, so the checks compare with the number before the first
    // request.
    const int masks = MaskForm::ShowCount();
    int calls = 0;
    levels->GetFriendsScore(7, [&] { ++calls; });
    world->harness.StepSeconds(LevelManager::kFriendsScoreGiveUp - 0.3f);
    EXPECT_TRUE(levels->IsFriendsScorePending());
    EXPECT_EQ(MaskForm::ShowCount(), masks + 1) << "the input waits for the answer";
    // A newer request replaces it; the first one's timer must leave the newer alone.
    int newer = 0;
    levels->GetFriendsScore(7, [&] { ++newer; });
    // Taking the give-up time as T, the first request is now T + 0.3 seconds old, so its timer is
    // past due, while the newer one has run for 0.6 seconds and must still be waiting.
    world->harness.StepSeconds(0.6f);
    EXPECT_TRUE(levels->IsFriendsScorePending()) << "the older give-up stopped the newer request";
    // A request that is replaced is dropped silently: its callback runs neither now nor later in
    // the test.
    EXPECT_EQ(calls, 0);
    // The newer request is now T + 0.6 seconds old and gives up by its own timer, calling back
    // once.
    world->harness.StepSeconds(LevelManager::kFriendsScoreGiveUp);
    EXPECT_FALSE(levels->IsFriendsScorePending());
    EXPECT_EQ(newer, 1) << "given up: the caller hears of it";
    // Two requests were made and the count is back where it began. A mask left up by the replaced
    // one would keep blocking the input.
    EXPECT_EQ(MaskForm::ShowCount(), masks) << "every give-up lowered its mask";

    // Closing a dialog gives up a waiting request without a callback of its own.
    levels->GetFriendsScore(7, [&] { ++newer; });
    EXPECT_TRUE(levels->IsFriendsScorePending());
    const auto* table = GameEntry::DataTable->GetDataTable<DRLevel>();
    ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::EnterForm, table->GetDataRow(7)));
    world->harness.Step(3);
    // Closing must end the wait without a give-up timer, and as the counter stays at 1, the
    // waiting callback is not run either.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::EnterForm);
    world->harness.Step(3);
    EXPECT_FALSE(levels->IsFriendsScorePending());
    EXPECT_EQ(newer, 1) << "the dialog asks for no callback";
    server->SetRankingDelay({});
}

// The board's two buttons: connect opens the connecting form and invite asks every invitable friend, or
// either says the network is missing.
TEST_F(SocialSession, ScoreBoardsConnectAndInviteButtonsNeedTheNetwork) {
    // Each button is tried with and without a network. The column opened gives the form and its
    // data as one text, and invited says whether a request must reach the social network.
    struct Case {
        const char* name;
        bool invite;
        bool online;
        const char* opened; // the form asked for, "" when none
        bool invited;
    };
    const std::vector<Case> cases = {
        {"connect", false, true, "FacebookConnectingForm", false},
        {"connect offline", false, false, "DialogForm 100204", false},
        {"invite", true, true, "", true},
        {"invite offline", true, false, "DialogForm 100204", false},
    };
    ScriptFriends();
    LogIn();
    EnterForm* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenEntryDialog(5, form));
    FBRankPanel* panel = form->rankPanel();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case leaves the network switched off. TearDown puts it back for the tests that
        // follow.
        Engine::Application::SetInternetReachability(c.online
                                                         ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : Engine::NetworkReachability::NotReachable);
        // Both lists keep growing through the test, so the checks are on what was added since this
        // point.
        const std::size_t asked = AccountDialogs::Requests().size();
        const std::size_t sent = social->script()->appRequests.size();
        (c.invite ? panel->inviteBtn() : panel->fbBtn())->Invoke();
        world->harness.Step(3);
        std::string opened;
        if (AccountDialogs::Requests().size() > asked) {
            const auto& request = AccountDialogs::Requests().back();
            // The data is added only for the dialog, where it tells one message from another. Any
            // form not expected here becomes a text that matches no case.
            opened = request.id == UIFormId::DialogForm               ? "DialogForm " + request.userData
                     : request.id == UIFormId::FacebookConnectingForm ? "FacebookConnectingForm"
                                                                      : "another form";
        }
        EXPECT_EQ(opened, c.opened);
        ASSERT_EQ(social->script()->appRequests.size(), sent + (c.invited ? 1 : 0));
        if (c.invited) {
            // The invitation goes to the invitable friend 301 and not to 101 or 102, who already
            // play.
            EXPECT_EQ(social->script()->appRequests.back().to, std::vector<std::string>{"301"});
        }
        // Closes whichever form the case opened, so the next tap starts with neither of them in
        // front of the board.
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::DialogForm);
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::FacebookConnectingForm);
        world->harness.Step(3);
    }
}
