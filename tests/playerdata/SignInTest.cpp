/*
 * Runs Facebook and Google sign-ins against scripted accounts and a test game server, and checks
 * which copy of the save wins, which account stays linked and which dialogs open. A test starts
 * the kits, scripts the next account answer and calls the helper's login; the fetch, a possible
 * upload and the dialogs then play out over stepped frames. The kits have to be up before a
 * sign-in, because the helpers are called through their instances without a null check.
 */
#include "playerdata/KVGooglePlayHelper.h"
#include "playerdata/UserDataNetwork.h"
#include "playerdata/UserDataUploader.h"
#include "services/SdkManager.h"
#include "services/social/KVFacebookHelper.h"

#include "ServerWorld.h"

#include <algorithm>

using namespace Plinthra::Test;
using Korvani::Plinthra::KVGooglePlayHelper;
using Korvani::Plinthra::UserDataUploader;

namespace {

enum class Kind { Facebook, Google };

class SignIn : public ServerWorld {
protected:
    // The service kits' object with both sign-in components, the social SDK initialised.
    void StartKits() {
        SdkManager::Instance();
        // The predicate runs on every step, so the pointer is tested before the flag. A failed
        // ASSERT returns from this helper alone, not from the test that called it.
        ASSERT_TRUE(StepUntil([] {
            return KVFacebookHelper::Instance() != nullptr && KVFacebookHelper::Instance()->IsInitialized() &&
                   KVGooglePlayHelper::Instance() != nullptr;
        }));
    }
    // The answer is scripted before the login call that uses it. Callers must step frames
    // afterwards before they look for the fetched result in the save.
    void SignInAs(Kind kind, const std::string& id) {
        if (kind == Kind::Facebook) {
            social->script()->nextLogin = {.loggedIn = true, .userId = id, .accessToken = "fb-token"};
            KVFacebookHelper::Instance()->LoginWithFacebook();
        } else {
            game->script()->account = {id, "Player", "g-token"};
            KVGooglePlayHelper::Instance()->Login(false);
        }
    }
    [[nodiscard]] static std::string KeyOf(Kind kind, const std::string& id) {
        return GameServerFixture::Key(kind == Kind::Facebook ? "facebookId" : "googleUserId", id);
    }
};

// The local save is at level 12. A server copy at 5 or 12 loses, so a tie goes to the local save
// and is uploaded; only 20 is taken over, and then nothing is uploaded.
TEST_F(SignIn, FetchAdoptsOnlyAHigherCopyAndOtherwiseUploadsTheLocalSave) {
    struct Case {
        Kind kind;
        int cloudLevel; // < 0: none
        bool adopted;
        const char* outcome;
    };
    const std::vector<Case> cases = {
        {Kind::Facebook, -1, false, "NoData"},  {Kind::Facebook, 5, false, "HasData"},
        {Kind::Facebook, 12, false, "HasData"}, {Kind::Facebook, 20, true, "HasData"},
        {Kind::Google, -1, false, "NoData"},    {Kind::Google, 12, false, "HasData"},
        {Kind::Google, 20, true, "HasData"},
    };
    for (const auto& c : cases) {
        const std::string id = c.kind == Kind::Facebook ? "fb-1" : "g-1";
        SCOPED_TRACE(id + " cloud level " + std::to_string(c.cloudLevel));
        // Each case starts over, so the request counts and events checked below belong to this
        // sign-in alone.
        Restart();
        StartKits();
        Save()->Level(12);
        // 55 here against 777 in the server copy shows whether the gold came along with the level.
        Save()->Gold(55);
        if (c.cloudLevel >= 0) {
            server->PutSave(KeyOf(c.kind, id), SaveBytesAt(c.cloudLevel, 777));
        }
        SignInAs(c.kind, id);
        ASSERT_TRUE(StepUntil([this] { return !server->Requests(Route::Fetch).empty(); }));
        Settle();

        EXPECT_EQ(Save()->Level(), c.adopted ? c.cloudLevel : 12);
        EXPECT_EQ(Save()->Gold(), c.adopted ? 777 : 55);
        EXPECT_EQ(c.kind == Kind::Facebook ? Save()->FacebookId() : Save()->GoogleUserID(), id)
            << "the linked id is carried into the save";
        EXPECT_EQ(server->Requests(Route::Upload).size(), c.adopted ? 0u : 1u);
        if (!c.adopted) {
            EXPECT_EQ(server->SaveBytes(KeyOf(c.kind, id)), Save()->Serialize())
                << "the server's copy is the local save";
        }
        EXPECT_FALSE(AccountDialogs::IsLoadingMaskShown());
        EXPECT_TRUE(Closed(UIFormId::FacebookConnectingForm) && Closed(UIFormId::GoogleConnectingForm));
        if (c.kind == Kind::Facebook) {
            // HasData tells that the server held a copy, not that it was adopted: level 5 gives
            // HasData and still keeps the local save.
            EXPECT_TRUE(Opened(UIFormId::AccountLoginSuccessForm, std::string("Facebook ") + c.outcome));
            EXPECT_EQ(std::count(events.begin(), events.end(), "MainFormRefresh"), 0) << "the dialog refreshes later";
        } else {
            EXPECT_FALSE(Opened(UIFormId::AccountLoginSuccessForm));
            // The second search starts at the event found here, so it succeeds only if
            // AccountRefresh follows MainFormRefresh.
            auto refresh = std::find(events.begin(), events.end(), "MainFormRefresh");
            ASSERT_NE(refresh, events.end());
            EXPECT_NE(std::find(refresh, events.end(), "AccountRefresh"), events.end());
        }
    }
}

// The local save is at level 2 and the account's copy at level 40. Had the new link stayed, the
// upload further down would go to fb-1 and replace 40 with 2.
TEST_F(SignIn, FailedFetchPutsThePreviousLinkBackSoNoUploadOverwritesTheAccount) {
    for (Mode mode : {Mode::Fail, Mode::Garbage}) {
        Restart();
        StartKits();
        Save()->GoogleUserID("g-0");
        Save()->Level(2);
        server->PutSave(KeyOf(Kind::Facebook, "fb-1"), SaveBytesAt(40));
        server->SetMode(Route::Fetch, mode);
        SignInAs(Kind::Facebook, "fb-1");
        ASSERT_TRUE(StepUntil([this] { return !server->Requests(Route::Fetch).empty(); }));
        Settle();

        EXPECT_TRUE(Opened(UIFormId::DialogForm, "100204"));
        EXPECT_FALSE(Opened(UIFormId::AccountLoginSuccessForm));
        EXPECT_EQ(events, (std::vector<std::string>{"MainFormRefresh", "AccountRefresh"}));
        EXPECT_EQ(Save()->FacebookId(), "");
        EXPECT_EQ(Save()->GoogleUserID(), "g-0");
        EXPECT_EQ(server->Requests(Route::Upload).size(), 0u);

        UserDataUploader::Instance()->UploadAllData(false, nullptr);
        Settle();
        EXPECT_EQ(server->SaveBytes(KeyOf(Kind::Facebook, "fb-1")), SaveBytesAt(40)) << "the account's copy stays";
        EXPECT_TRUE(server->HasSave(KeyOf(Kind::Google, "g-0")));
    }
}

TEST_F(SignIn, GoogleSignInSignsTheSocialNetworkOutFirst) {
    StartKits();
    server->SetRawReply(Route::Fetch, "-1");
    SignInAs(Kind::Facebook, "fb-1");
    // Being logged in is not enough: the first fetch must also be answered, or the second sign-in
    // would start in the middle of it.
    ASSERT_TRUE(StepUntil([this] { return social->script()->loggedIn && Engine::Http::PendingCount() == 0; }));
    Settle();
    ASSERT_EQ(Save()->FacebookId(), "fb-1");

    SignInAs(Kind::Google, "g-2");
    EXPECT_EQ(social->script()->logoutCalls, 1);
    EXPECT_TRUE(AccountDialogs::IsLoadingMaskShown()) << "a sign-in from the dialog waits behind the mask";
    // The count is 2 because the Facebook fetch is still in the list.
    ASSERT_TRUE(StepUntil([this] { return server->Requests(Route::Fetch).size() == 2; }));
    Settle();
    EXPECT_EQ(Save()->GoogleUserID(), "g-2");
    EXPECT_EQ(Save()->FacebookId(), "");
    EXPECT_EQ(server->Requests(Route::Fetch).back().Field("token"), "g-token");
}

TEST_F(SignIn, RefusedSignInsLeaveTheSaveAlone) {
    StartKits();
    Save()->Level(4);
    // Comparing the whole serialised text catches a change to any stored field, the linked ids
    // included.
    const std::string before = Save()->Serialize();

    game->script()->nextSuccess = false;
    game->script()->nextError = "cancelled";
    KVGooglePlayHelper::Instance()->Login(false);
    social->script()->nextLogin = {.loggedIn = false, .cancelled = true};
    KVFacebookHelper::Instance()->LoginWithFacebook();
    Settle();

    EXPECT_TRUE(Opened(UIFormId::DialogForm, "100204"));
    EXPECT_TRUE(Closed(UIFormId::GoogleConnectingForm));
    EXPECT_TRUE(Opened(UIFormId::AccountLoginFailForm, "Facebook"));
    EXPECT_FALSE(AccountDialogs::IsLoadingMaskShown());
    EXPECT_FALSE(KVGooglePlayHelper::Instance()->IsLoggedIn());
    EXPECT_EQ(Save()->Serialize(), before);
    EXPECT_EQ(server->RequestCount(), 0u);
}

} // namespace
