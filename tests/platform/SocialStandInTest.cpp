// The desktop's social network: signed out unless the configuration names an account and a readable
// friends file; logged in, the graph answers from that file.
#include "platform/scene/World.h"
#include "platform/sdk/DesktopSocialSignIn.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using Plinthra::Test::GameHarness;

namespace {

// Brings up a harness on an empty scene with the game left unbooted. The options come from a
// lambda called in the initialiser, so the scene they name as start scene is registered before the
// harness is constructed.
struct StandInWorld {
    StandInWorld()
        : harness([] {
              Engine::World::RegisterScene("Empty", [] {});
              Plinthra::Test::HarnessOptions o;
              o.bootGame = false;
              o.startScene = "Empty";
              return o;
          }()) {}
    GameHarness harness;
};

// The temporary stream is destroyed at the end of its statement, which flushes and closes the
// file, so the path handed back names a file that is already complete.
std::string Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

// One world serves all the cases, while each case gets a sign-in object of its own, so no login
// carries over from one case to the next.
TEST(DesktopSocialNetwork, LogsInOnlyWithAnAccountAndAReadableFriendsFile) {
    StandInWorld world;
    const auto dir = GameHarness::MakeTempDir("plinthra-friends");
    const std::string good =
        Write(dir / "friends.json", R"({"friends":[{"id":"101","name":"Ann","picture":"https://p/a.png"}],
                                                              "invitable":[{"id":"301","name":"Ivy"}]})");
    struct Case {
        const char* name;
        Engine::SdkAccount account;
        bool loggedIn;
    };
    // bad.json is written while this table is being built, so it is there before the first case
    // runs; none.json is not written at all.
    const Case cases[] = {
        {"account and file", {"7", "Dee", {}, good}, true},
        {"no account", {"", "", {}, good}, false},
        {"no file", {"7", "Dee", {}, ""}, false},
        {"missing file", {"7", "Dee", {}, (dir / "none.json").string()}, false},
        {"file not JSON", {"7", "Dee", {}, Write(dir / "bad.json", "{friends")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::DesktopSocialSignIn social(c.account);
        bool initialised = false;
        social.Init([&] { initialised = true; }, {});
        // The flag is looked at only after two frames, so the test does not demand an answer from
        // inside the call. The same holds for the login, graph, request and logout checks below.
        world.harness.Step(2);
        EXPECT_TRUE(initialised);
        std::optional<Engine::SocialLoginResult> login;
        social.LogIn({"public_profile"}, [&](const Engine::SocialLoginResult& r) { login = r; });
        world.harness.Step(2);
        ASSERT_TRUE(login.has_value());
        EXPECT_EQ(login->loggedIn, c.loggedIn);
        EXPECT_EQ(social.IsLoggedIn(), c.loggedIn);
        // An error text is present exactly when the login failed.
        EXPECT_EQ(login->error.empty(), c.loggedIn);

        std::map<std::string, Engine::GraphResult> answers;
        // The paths differ in form on purpose: a blank after the comma in the field list and a
        // leading slash must not change the answer.
        for (const char* path : {"me?fields=picture,name", "me/friends?fields=picture, name", "me/invitable_friends",
                                 "/me/apprequests", "me/unknown"}) {
            // The path is captured by value because the loop variable moves on before the answer
            // is read; it points at a string literal, so it stays valid.
            social.Graph(path, Engine::GraphMethod::Get,
                         [&answers, path](const Engine::GraphResult& r) { answers[path] = r; });
        }
        world.harness.Step(2);
        // The map is keyed by path, so five entries prove that each of the five requests was
        // answered.
        ASSERT_EQ(answers.size(), 5u);
        // Signed out, each path must fail, and the request and logout checks are skipped.
        if (!c.loggedIn) {
            for (const auto& [path, answer] : answers) {
                EXPECT_FALSE(answer.error.empty()) << path;
            }
            continue;
        }
        const auto me = nlohmann::json::parse(answers["me?fields=picture,name"].rawText);
        EXPECT_EQ(me["id"], "7");
        EXPECT_EQ(me["name"], "Dee");
        const auto friends = nlohmann::json::parse(answers["me/friends?fields=picture, name"].rawText);
        ASSERT_EQ(friends["data"].size(), 1u);
        // The file holds the picture as a plain string, yet the answer nests it as
        // picture.data.url.
        EXPECT_EQ(friends["data"][0]["picture"]["data"]["url"], "https://p/a.png");
        EXPECT_EQ(nlohmann::json::parse(answers["me/invitable_friends"].rawText)["data"][0]["id"], "301");
        EXPECT_EQ(nlohmann::json::parse(answers["/me/apprequests"].rawText)["data"].size(), 0u);
        EXPECT_FALSE(answers["me/unknown"].error.empty());

        std::optional<Engine::AppRequestResult> sent;
        social.SendAppRequest({.message = "hi", .to = {"101"}, .data = "SendLife"},
                              [&](const Engine::AppRequestResult& r) { sent = r; });
        world.harness.Step(2);
        ASSERT_TRUE(sent.has_value());
        EXPECT_TRUE(sent->error.empty());
        // The answer lists the recipients under "to"; 101 is Ann's id in the friends file.
        EXPECT_EQ(nlohmann::json::parse(sent->rawText)["to"][0], "101");
        social.LogOut();
        world.harness.Step(2);
        EXPECT_FALSE(social.IsLoggedIn());
    }
    std::filesystem::remove_all(dir);
}

} // namespace
