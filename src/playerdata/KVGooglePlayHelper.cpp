/*
 * Carries a Google sign-in from the request to the cloud fetch. Login calls the service's
 * Authenticate, whose answer reaches OnGoogleLogin; a success sets _isLoggedin and goes on to
 * AuthFinish, which writes the id into the save and asks UserDataNetwork for that account's data.
 * Awake has to run before Login, because it sets m_signIn, which Login uses without a check.
 * LogOut clears the flag again, and with it the id and the token that the getters give out.
 */
#include "playerdata/KVGooglePlayHelper.h"

#include "frame/DebugUtils.h"
#include "frame/GameSettings.h"
#include "frame/TextId.h"
#include "platform/core/DataFolder.h"
#include "platform/framework/GameEvent.h"
#include "platform/sdk/DesktopGameSignIn.h"
#include "platform/sdk/SdkServices.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataNetwork.h"
#include "services/analytics/ThinkingAnalyticsManager.h"
#include "services/social/KVFacebookHelper.h"

#include <filesystem>

namespace Korvani::Plinthra {
namespace {
KVGooglePlayHelper* g_instance = nullptr;
} // namespace

KVGooglePlayHelper* KVGooglePlayHelper::Instance() noexcept {
    return g_instance;
}

void KVGooglePlayHelper::Awake() {
    g_instance = this;
    loginFilePath = Engine::DataFolder::Path() / "GoogleLogin.dat";
    m_signIn = Engine::SdkServices::GameSignIn();
    // Without a service from the SDK, a desktop sign-in built from the account in the game
    // settings takes its place, so m_signIn is set either way.
    if (!m_signIn) {
        const SignInAccount& account = GameSettings::Get().googleAccount;
        m_signIn = std::make_shared<Engine::DesktopGameSignIn>(Engine::SdkAccount{account.id, account.name, {}});
    }
    _playServicesAvailable = m_signIn->IsAvailable();
    if (_playServicesAvailable) {
        m_signIn->Activate();
    }
}

void KVGooglePlayHelper::OnDestroy() {
    // The comparison keeps a component that is destroyed late from clearing the pointer of a newer
    // one that has already registered itself.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void KVGooglePlayHelper::Login(bool autoLogin) {
    m_auto = autoLogin;
    // The save holds one linked id at a time, so a Facebook session is ended before the Google one
    // starts.
    if (auto* facebook = KVFacebookHelper::Instance(); facebook != nullptr && facebook->IsFacebookLoggedIn()) {
        facebook->LogOutFacebook();
    }
    if (!m_auto) {
        AccountDialogs::ShowLoadingMask();
    }
    // The weak reference allows the answer to come after the component is gone; it is then
    // dropped.
    m_signIn->Authenticate([self = Engine::WeakRef<KVGooglePlayHelper>(this)](bool success, const std::string& error) {
        if (auto* helper = self.Get()) {
            helper->OnGoogleLogin(success, error);
        }
    });
}

void KVGooglePlayHelper::OnGoogleLogin(bool success, const std::string& errorString) {
    AccountDialogs::HideLoadingMask();
    DebugUtils::Log(DebugType::NetWork,
                    std::string("GooglePlayLogin CallBack! resutle is : ") + (success ? "True" : "False"));
    DebugUtils::Log(DebugType::NetWork, "GooglePlayLogin CallBack! errorString is : " + errorString);
    if (!success) {
        DebugUtils::Log(DebugType::NetWork, "GooglePlay Login Failed!");
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
        AccountDialogs::Close(UIFormId::GoogleConnectingForm);
        return;
    }
    // Has to be set before GetGoogleId, which answers empty while the flag is false; AuthFinish
    // would then link nothing, as the save ignores an empty id.
    _isLoggedin = true;
    const std::string id = GetGoogleId();
    DebugUtils::Log(DebugType::NetWork, "GooglePlayLogin Sucess! id: " + id);
    AuthFinish();
    DebugUtils::SendLogToServer("login GooglePlay");
    ThinkingAnalyticsManager::Login(id);
}

void KVGooglePlayHelper::AuthFinish() {
    auto* manager = UserDataManager::Instance();
    auto* network = UserDataNetwork::Instance();
    if (manager == nullptr || network == nullptr) {
        return;
    }
    auto save = manager->GetUserData();
    // Taken before the new id is written, because GoogleUserID clears the Facebook and Apple ids
    // and the fetch is given the links as they were.
    auto before = UserDataNetwork::LinkedIds::Of(*save);
    save->GoogleUserID(GetGoogleId());
    network->GetUserDataByAccountLoginEnum(AccountEnum::Google, before);
}

std::string KVGooglePlayHelper::GetGoogleId() const {
    return _isLoggedin && m_signIn ? m_signIn->UserId() : std::string();
}

std::string KVGooglePlayHelper::IdTokenFor(const std::string& userId) const {
    if (!_isLoggedin || !m_signIn || userId.empty() || m_signIn->UserId() != userId) {
        return {};
    }
    return m_signIn->IdToken();
}

void KVGooglePlayHelper::LogOut(bool /*isCommit*/) {
    _isLoggedin = false;
    if (m_signIn) {
        m_signIn->SignOut();
    }
    ThinkingAnalyticsManager::Logout();
    // The error_code overloads report a file error without throwing, so the refresh event below is
    // still fired.
    std::error_code ec;
    if (std::filesystem::exists(loginFilePath, ec)) {
        std::filesystem::remove(loginFilePath, ec);
    }
    if (auto* events = Framework::Events()) {
        events->Fire(this, AccountRefreshEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
