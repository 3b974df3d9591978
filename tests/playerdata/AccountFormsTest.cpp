/*
 * Drives account dialogs inside a simulated game. A test builds a FormsWorld, opens a form through
 * it, and then steps frames until the expected form appears or goes, because dialogs animate and
 * requests finish over several frames and not inside the call that starts them. Each wait has a
 * frame limit, so a dialog that never reacts fails the test instead of hanging it. The account
 * state comes from the UserDataManager singleton, which the forms and the tests share.
 */
#include "forms/FormsWorld.h"

#include "platform/core/Application.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestGameSignIn.h"
#include "platform/ui/Button.h"
#include "playerdata/AccountLoginSuccessForm.h"
#include "playerdata/GoogleConnectingForm.h"
#include "playerdata/KVGooglePlayHelper.h"
#include "playerdata/LoginForm.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

class AccountForms : public ::testing::Test {
protected:
    // Reachability and the SDK services are process-wide, so a test that ends offline or with a
    // scripted sign-in would otherwise pass that state on to the next one.
    void TearDown() override {
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Engine::SdkServices::Reset();
    }
    [[nodiscard]] static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
};

// The button is hidden only when both conditions hold: online and linked hides it, while online
// without a link, or linked but offline, shows it.
TEST_F(AccountForms, StartScreenOffersTheSocialButtonUnlessLinkedAndOnline) {
    struct Case {
        bool online;
        bool linked;
        bool shown;
    };
    FormsWorld world;
    for (const Case& c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
        Engine::Application::SetInternetReachability(c.online
                                                         ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : Engine::NetworkReachability::NotReachable);
        // Drops the link set by the previous case; without this the second case would still carry
        // "fb-1" and would not be an unlinked one.
        Save()->ResetAccount();
        if (c.linked) {
            Save()->FacebookId("fb-1");
        }
        auto* login = world.Open<LoginForm>(UIFormId::LoginForm);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->fbBtn()->gameObject()->activeSelf(), c.shown) << c.online << c.linked;
        EXPECT_FALSE(login->reward()->activeSelf());
        UIExtension::CloseUIForm(FormsWorld::UI(), UIFormId::LoginForm);
        // Gives the close some frames to take effect before the next case opens the same form id.
        world.harness.Step(2);
    }
    // The last case left the game offline, and the click below depends on that.
    auto* login = world.Open<LoginForm>(UIFormId::LoginForm);
    login->OnClickFBLogin();
    // Start-up's own table loads are served first, one a frame.
    EXPECT_TRUE(world.harness.StepUntil([] { return FormsWorld::IsOpen(UIFormId::DialogForm); }, 120))
        << "offline, the social button tells the player";
    EXPECT_FALSE(FormsWorld::IsOpen(UIFormId::FacebookConnectingForm));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(AccountForms, SuccessDialogShowsNoRewardAndRefreshesInOrderWhenClosed) {
    FormsWorld world;
    std::vector<std::string> heard;
    // Declared after the vector, so it is destroyed before the vector its callbacks append to.
    Framework::EventSubscriptions subscriptions;
    subscriptions.On<LoginSuccessEventArgs>([&](void*, auto&) { heard.emplace_back("LoginSuccess"); });
    subscriptions.On<MainFormRefreshEventArgs>([&](void*, auto&) { heard.emplace_back("MainFormRefresh"); });
    subscriptions.On<AccountRefreshEventArgs>([&](void*, auto&) { heard.emplace_back("AccountRefresh"); });
    subscriptions.On<ConnectFacebookFormCloseEventArgs>([&](void*, auto&) { heard.emplace_back("ConnectClose"); });

    // The text passed on opening carries both results: "Facebook" selects the account kind and
    // "NoData" the cloud state, as the two enum checks confirm.
    auto* dialog =
        world.Open<AccountLoginSuccessForm>(UIFormId::AccountLoginSuccessForm, std::string("Facebook NoData"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->accountEnum(), AccountEnum::Facebook);
    EXPECT_EQ(dialog->couldDataEnum(), CouldDataEnum::NoData);
    EXPECT_TRUE(dialog->iFacebook()->activeSelf());
    EXPECT_FALSE(dialog->reward()->activeSelf());
    // A second of play with the dialog open shows that closing it, not opening it, raises the
    // events.
    world.harness.StepSeconds(1.0f);
    EXPECT_TRUE(heard.empty());

    dialog->OnClickClose();
    ASSERT_TRUE(world.harness.StepUntil([] { return !FormsWorld::IsOpen(UIFormId::AccountLoginSuccessForm); }, 200));
    // A few more frames let late events arrive; comparing the whole list then also catches a
    // repeated or extra one.
    world.harness.Step(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"LoginSuccess", "MainFormRefresh", "AccountRefresh", "ConnectClose"}));
}

TEST_F(AccountForms, GoogleConnectingDialogSignsInAndIgnoresTheBackKey) {
    auto game = std::make_shared<Engine::TestGameSignIn>();
    game->script()->nextSuccess = false;
    // Keeps the answer outstanding for a while, so the Back key below is pressed during a pending
    // sign-in and not after it.
    game->script()->frames = 30;
    Engine::SdkServices::SetGameSignIn(game);
    FormsWorld world;
    // The helper does not exist until start-up has run some frames, and the dialog is opened only
    // once it does.
    ASSERT_TRUE(world.harness.StepUntil([] { return KVGooglePlayHelper::Instance() != nullptr; }, 20));
    ASSERT_NE(world.Open<GoogleConnectingForm>(UIFormId::GoogleConnectingForm), nullptr);
    ASSERT_TRUE(world.harness.StepUntil([&] { return game->script()->authenticateCalls == 1; }, 200))
        << "the sign-in starts once the dialog has dropped in";
    world.harness.PressKey(Engine::Key::Back);
    world.harness.Step(3);
    EXPECT_TRUE(FormsWorld::IsOpen(UIFormId::GoogleConnectingForm));

    ASSERT_TRUE(world.harness.StepUntil([] { return !FormsWorld::IsOpen(UIFormId::GoogleConnectingForm); }, 200))
        << "a refused sign-in closes the dialog";
    EXPECT_TRUE(world.harness.StepUntil([] { return FormsWorld::IsOpen(UIFormId::DialogForm); }, 20));
}

} // namespace
