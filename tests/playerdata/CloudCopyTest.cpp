/*
 * Exercises the exchange of saves with a fake game server: which identity fields a request
 * carries, when the start-up check downloads the cloud copy, and which downloaded copies are
 * accepted. The check first asks the server about its save, fetches only if the answer calls for
 * it, and then raises a "Check" event whether or not a copy was adopted. ServerWorld supplies the
 * server, the recorded events and the local save, and the tests compare all three after each run.
 */
#include "playerdata/CompressTools.h"
#include "playerdata/NetworkChecker.h"
#include "playerdata/UserDataNetwork.h"
#include "services/SdkManager.h"
#include "services/social/KVFacebookHelper.h"

#include "ServerWorld.h"

#include <algorithm>

using namespace Plinthra::Test;
using Korvani::Plinthra::CompressTools;
using Korvani::Plinthra::UserDataNetwork;

namespace {

using Form = UserDataNetwork::RequestForm;

// Keeps the names in the order they were sent, so comparisons also check the position of each
// field.
[[nodiscard]] std::vector<std::string> Names(const Form& form) {
    std::vector<std::string> names;
    for (const auto& [name, value] : form) {
        names.push_back(name);
    }
    return names;
}

class CloudCopy : public ServerWorld {};

// At most one account id is sent, and it comes first. An empty id counts as not linked, and the
// social id wins when a Google id is present as well.
TEST_F(CloudCopy, RequestFormSendsOneAccountIdThenDeviceAndPlatform) {
    struct Case {
        const char* name;
        std::function<void(UserData&)> link;
        std::vector<std::string> fields;
        std::string accountValue;
    };
    const std::vector<Case> cases = {
        {"none", [](UserData&) {}, {"uId", "platform"}, ""},
        {"social", [](UserData& s) { s.FacebookId("fb-7"); }, {"facebookId", "uId", "platform"}, "fb-7"},
        {"apple", [](UserData& s) { s.AppleUserID("ap-7"); }, {"appleUserId", "uId", "platform"}, "ap-7"},
        {"google", [](UserData& s) { s.GoogleUserID("g-7"); }, {"googleUserId", "uId", "platform"}, "g-7"},
        {"empty id ignored", [](UserData& s) { s.GoogleUserID(""); }, {"uId", "platform"}, ""},
        {"social over google",
         [](UserData& s) {
             // Both ids are set, with the winning one last, and only "facebookId" may appear in
             // the form.
             s.GoogleUserID("g-7");
             s.FacebookId("fb-7");
         },
         {"facebookId", "uId", "platform"},
         "fb-7"},
    };
    for (const auto& c : cases) {
        auto save = Save();
        save->ResetAccount();
        c.link(*save);
        const Form form = UserDataNetwork::GetCommonForm();
        EXPECT_EQ(Names(form), c.fields) << c.name;
        // The "none" and "empty id ignored" cases have no account field, so their first field is
        // the device id, which is not compared here.
        if (!c.accountValue.empty()) {
            EXPECT_EQ(form.front().second, c.accountValue) << c.name;
        }
        EXPECT_EQ(form.back().second, "Android") << c.name;
        EXPECT_TRUE(std::none_of(form.begin(), form.end(), [](const auto& f) { return f.second.empty(); }))
            << c.name << ": an empty value was sent";
    }
}

// The token goes last and is sent only while the save's Facebook id matches the account that
// signed in. It is kept in memory and must not reach the save file.
TEST_F(CloudCopy, RequestFormAddsTheTokenOfTheSignedInAccountOnly) {
    social->script()->nextLogin = {.loggedIn = true, .userId = "fb-9", .accessToken = "secret-token"};
    // The login triggers a fetch of its own; "-1" answers that no copy is available, so the local
    // save is not replaced.
    server->SetRawReply(Route::Fetch, "-1");
    SdkManager::Instance();
    h->Step(3);
    auto* facebook = KVFacebookHelper::Instance();
    ASSERT_NE(facebook, nullptr);
    facebook->LoginWithFacebook();
    Settle();

    Form form = UserDataNetwork::GetCommonForm();
    EXPECT_EQ(Names(form), (std::vector<std::string>{"facebookId", "uId", "platform", "token"}));
    EXPECT_EQ(form.back().second, "secret-token");
    auto fetches = server->Requests(Route::Fetch);
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].Field("token"), "secret-token");
    EXPECT_EQ(ReadFile(SavePath()).find("secret-token"), std::string::npos) << "a token reached the save";

    // Another account's id in the save gets no token.
    Save()->FacebookId("fb-other");
    EXPECT_EQ(Names(UserDataNetwork::GetCommonForm()), (std::vector<std::string>{"facebookId", "uId", "platform"}));
}

// A fetch follows only when the server's level is higher than the local 12, or when the server
// asks for its copy to be taken. Level 13 is fetched, 12 and 11 are not, and 3 is fetched only
// because of that request. A failed or unreadable check counts as nothing better, and a failed
// fetch leaves level 12 in place.
TEST_F(CloudCopy, StartUpCheckFetchesOnlyABetterOrRequestedCopy) {
    struct Case {
        const char* name;
        int serverLevel; // < 0: the server holds no save
        bool takeMyCopy;
        Mode checkMode;
        Mode fetchMode;
        std::optional<std::string> fetchReply;
        bool fetched;
        int levelAfter;
    };
    const std::vector<Case> cases = {
        {"server higher", 13, false, Mode::Normal, Mode::Normal, {}, true, 13},
        {"equal", 12, false, Mode::Normal, Mode::Normal, {}, false, 12},
        {"server lower", 11, false, Mode::Normal, Mode::Normal, {}, false, 12},
        {"server asks to take its lower copy", 3, true, Mode::Normal, Mode::Normal, {}, true, 3},
        {"no save on the server", -1, false, Mode::Normal, Mode::Normal, {}, false, 12},
        {"failed check", 13, false, Mode::Fail, Mode::Normal, {}, false, 12},
        {"garbage check", 13, false, Mode::Garbage, Mode::Normal, {}, false, 12},
        {"failed fetch", 13, false, Mode::Normal, Mode::Fail, {}, true, 12},
        {"fetch answers -1", 13, false, Mode::Normal, Mode::Normal, "-1", true, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own start: the event and request counts below are per case and would
        // otherwise add up.
        Restart();
        Save()->Level(12);
        const std::string key = GameServerFixture::Key("uId", Engine::Device::UniqueIdentifier());
        if (c.serverLevel >= 0) {
            server->PutSave(key, SaveBytesAt(c.serverLevel, 777));
        }
        server->SetTakeMyCopy(c.takeMyCopy);
        server->SetMode(Route::Check, c.checkMode);
        server->SetMode(Route::Fetch, c.fetchMode);
        // An empty optional restores the server's normal reply, so only the last case answers with
        // fixed text.
        server->SetRawReply(Route::Fetch, c.fetchReply);

        UserDataNetwork::Instance()->CheckUserDataFromNetwork();
        ASSERT_TRUE(StepUntil([this] { return std::count(events.begin(), events.end(), "Check") > 0; }));
        // Runs on after the first event, so a second event or a late request would be seen by the
        // counts below.
        Settle();

        EXPECT_EQ(std::count(events.begin(), events.end(), "Check"), 1);
        EXPECT_EQ(server->Requests(Route::Fetch).size(), c.fetched ? 1u : 0u);
        EXPECT_EQ(Save()->Level(), c.levelAfter);
        // Only an adopted copy moves the level away from 12. The gold value 777 comes from the
        // server's save alone, so it shows that the whole save was taken over and not just the
        // level.
        if (c.levelAfter != 12) {
            EXPECT_EQ(Save()->Gold(), 777) << "the cloud copy replaced the save";
            EXPECT_NE(ReadFile(SavePath()).find("\"level\":" + std::to_string(c.levelAfter)), std::string::npos)
                << "the adopted copy was written at once";
        }
    }
}

// Offline the check finishes without a request, yet still raises its event, because start-up waits
// for it. The notice to the player appears only when CheckNetworkConnection is called with true.
TEST_F(CloudCopy, StartUpCheckOfflineSendsNothingAndGoesOn) {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    UserDataNetwork::Instance()->CheckUserDataFromNetwork();
    h->Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"Check"}));
    EXPECT_EQ(server->RequestCount(), 0u);
    EXPECT_FALSE(Opened(UIFormId::NoNetTiplForm)) << "the start-up check tells nobody";
    EXPECT_FALSE(Korvani::Plinthra::NetworkChecker::CheckNetworkConnection(true));
    EXPECT_TRUE(Opened(UIFormId::NoNetTiplForm));
}

// A copy is taken whole or not at all: several records here hold a valid level of 99 next to one
// bad value, and the level must still stay at 12.
TEST_F(CloudCopy, HostileCopiesAreRefusedAndTheLocalSaveStays) {
    // One byte over the limit once unpacked, while a run of equal characters compresses to a very
    // small reply.
    const std::string bomb = GameServerFixture::Encode(std::string(CompressTools::kMaxDecompressedBytes + 1, ' '));
    // Wraps a blob in the record the server sends, so that each case spoils only the userData
    // part. The last two cases replace the whole record instead.
    auto reply = [](const std::string& blob) { return R"({"mapData":"","taskData":"","userData":")" + blob + "\"}"; };
    struct Case {
        const char* name;
        std::string fetchReply;
    };
    const std::vector<Case> cases = {
        {"gzip bomb", reply(bomb)},
        {"not Base64", reply("@@@@")},
        {"not gzip", reply(Engine::Base64::Encode("plain text"))},
        {"not a save", reply(GameServerFixture::Encode("[1,2,3]"))},
        {"level of the wrong type", reply(GameServerFixture::Encode(R"({"level":"99"})"))},
        {"negative diamonds", reply(GameServerFixture::Encode(R"({"level":99,"gold":-5})"))},
        {"four stars", reply(GameServerFixture::Encode(R"({"level":99,"star":{"1":4}})"))},
        {"JSON null", "null"},
        {"record of the wrong type", R"({"userData":5})"},
    };
    Save()->Level(12);
    Save()->Gold(55);
    // The server reports level 99 against the local 12, so every case gets past the check and
    // reaches the fetch.
    server->PutSave(GameServerFixture::Key("uId", Engine::Device::UniqueIdentifier()), SaveBytesAt(99));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wait below ends at the first event, so one left from the previous case would end it
        // too early.
        events.clear();
        server->SetRawReply(Route::Fetch, c.fetchReply);
        UserDataNetwork::Instance()->CheckUserDataFromNetwork();
        ASSERT_TRUE(StepUntil([this] { return !events.empty(); }));
        EXPECT_EQ(Save()->Level(), 12);
        EXPECT_EQ(Save()->Gold(), 55);
        EXPECT_EQ(UserDataNetwork::Instance()->CloudUserData(), nullptr);
    }
    // The unpacked text stays within the limit even after the oversized case.
    EXPECT_LE(UserDataNetwork::Instance()->decompressUserDatas().size(), CompressTools::kMaxDecompressedBytes);
}

} // namespace
