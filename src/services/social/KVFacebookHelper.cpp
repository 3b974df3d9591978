#include "services/social/KVFacebookHelper.h"

#include "frame/DebugUtils.h"
#include "frame/GameSettings.h"
#include "frame/NetworkConfig.h"
#include "frame/TestConfig.h"
#include "frame/Utils.h"
#include "platform/framework/GameEvent.h"
#include "platform/sdk/DesktopSocialSignIn.h"
#include "platform/sdk/SdkServices.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/KVGooglePlayHelper.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataNetwork.h"
#include "services/ServiceEvents.h"
#include "services/analytics/ThinkingAnalyticsManager.h"

#include <string>

namespace {
KVFacebookHelper* g_instance = nullptr;

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}
} // namespace

KVFacebookHelper* KVFacebookHelper::Instance() noexcept {
    return g_instance;
}

void KVFacebookHelper::Awake() {
    g_instance = this;
    // One social session for the whole run: the level road loads scenes, and a first clear or a new best
    // score is submitted from the level scene.
    gameObject()->DontDestroyOnLoad();
    m_sdk = Engine::SdkServices::Social();
    if (!m_sdk) {
        const SignInAccount& account = GameSettings::Get().facebookAccount;
        m_sdk = std::make_shared<Engine::DesktopSocialSignIn>(Engine::SdkAccount{account.id, account.name, {}});
    }
    m_sdk->Init([self = Engine::WeakRef<KVFacebookHelper>(this)] {
        if (auto* helper = self.Get()) {
            helper->m_initialised = true;
        }
    });
}

bool KVFacebookHelper::IsFacebookLoggedIn() const {
    if (!m_initialised) {
        DebugUtils::LogError(DebugType::Facebook, "get facebook login before fb init");
        return false;
    }
    return m_sdk->IsLoggedIn();
}

void KVFacebookHelper::LoginWithFacebook() {
    if (TestConfig::active) {
        AuthCallback(Engine::SocialLoginResult{.error = "test configuration"});
        return;
    }
    if (!m_initialised) {
        DebugUtils::LogError(DebugType::Facebook, "LoginWithFacebook before fb init");
        return;
    }
    if (auto* google = Korvani::Plinthra::KVGooglePlayHelper::Instance(); google != nullptr && google->IsLoggedIn()) {
        google->LogOut(true);
    }
    if (m_loggingIn) {
        return;
    }
    m_loggingIn = true;
    m_sdk->LogIn({"public_profile"},
                 [self = Engine::WeakRef<KVFacebookHelper>(this)](const Engine::SocialLoginResult& r) {
                     if (auto* helper = self.Get()) {
                         helper->AuthCallback(r);
                     }
                 });
}

void KVFacebookHelper::AuthCallback(const Engine::SocialLoginResult& result) {
    m_loggingIn = false;
    if (result.loggedIn && !result.userId.empty()) {
        DebugUtils::Log(DebugType::Facebook, "logged in as " + result.userId);
        AuthFinish();
        return;
    }
    DebugUtils::Log(DebugType::Facebook,
                    result.cancelled ? std::string("login cancelled") : "login failed: " + result.error);
    Korvani::Plinthra::AccountDialogs::Open(Korvani::Plinthra::UIFormId::AccountLoginFailForm,
                                            Korvani::Plinthra::AccountEnum::Facebook);
}

void KVFacebookHelper::AuthFinish() {
    using Korvani::Plinthra::UserDataNetwork;
    const std::string userId = m_sdk->UserId();
    auto* manager = Korvani::Plinthra::UserDataManager::Instance();
    auto* network = UserDataNetwork::Instance();
    if (manager == nullptr || network == nullptr || userId.empty()) {
        return;
    }
    auto save = manager->GetUserData();
    auto before = UserDataNetwork::LinkedIds::Of(*save);
    save->FacebookId(userId);
    network->GetUserDataByAccountLoginEnum(Korvani::Plinthra::AccountEnum::Facebook, before);
    ThinkingAnalyticsManager::Login(userId);
}

std::string KVFacebookHelper::AccessTokenFor(const std::string& userId) const {
    if (!m_sdk || userId.empty() || !m_sdk->IsLoggedIn() || m_sdk->UserId() != userId) {
        return {};
    }
    return m_sdk->AccessToken();
}

void KVFacebookHelper::OnDestroy() {
    m_submitScoreRequest.Cancel();
    m_submitLevelRequest.Cancel();
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void KVFacebookHelper::SubmitScore(std::int32_t score, std::int32_t level) {
    StopRoutine(m_submitScoreTask);
    m_submitScoreRequest.Cancel();
    m_submitScoreTask = StartRoutine(SubmitScoreTask(score, level));
}

Engine::Routine KVFacebookHelper::SubmitScoreTask(std::int32_t score, std::int32_t level) {
    std::string userId;
    if (auto* manager = Korvani::Plinthra::UserDataManager::Instance()) {
        userId = manager->GetUserData()->FacebookId();
    }
    std::string url = NetworkConfig::SubmitScoreAddress();
    // The id comes from the social network; escaped so it cannot change the address.
    ReplaceAll(url, "{0}", Korvani::Plinthra::Utils::MyEscapeURL(userId));
    ReplaceAll(url, "{1}", std::to_string(level));
    ReplaceAll(url, "{2}", std::to_string(score));
    DebugUtils::Log(DebugType::Facebook, "submitting the score to " + url);
    Engine::HttpRequest request;
    request.url = url;
    request.method = Engine::HttpRequest::Method::PostForm;
    request.timeoutSeconds = 5.0;
    m_submitScoreRequest = Engine::Http::Send(request);
    co_await Engine::Until{[this] { return m_submitScoreRequest.IsDone(); }};
    const Engine::HttpResponse& response = m_submitScoreRequest.Response();
    if (response.Succeeded()) {
        DebugUtils::Log(DebugType::Facebook, "score submitted: " + response.body);
    } else {
        DebugUtils::LogError(DebugType::Facebook,
                             "score submission failed: " + (response.error.empty() ? response.body : response.error));
    }
}

void KVFacebookHelper::SubmitCurrentLevel() {
    StopRoutine(m_submitLevelTask);
    m_submitLevelRequest.Cancel();
    m_submitLevelTask = StartRoutine(SubmitLevelTask());
}

Engine::Routine KVFacebookHelper::SubmitLevelTask() {
    std::string userId;
    int level = 0;
    if (auto* manager = Korvani::Plinthra::UserDataManager::Instance()) {
        auto save = manager->GetUserData();
        userId = save->FacebookId();
        level = save->Level();
    }
    if (userId.empty()) {
        DebugUtils::Log(DebugType::Facebook, "no linked id: the level is not submitted");
        co_return;
    }
    // The id comes from the social network; escaped so it cannot change the address. Without a game
    // server the address stays empty and the request fails at once.
    std::string url = NetworkConfig::SubmitLevelAddress();
    if (!url.empty()) {
        url += Korvani::Plinthra::Utils::MyEscapeURL(userId) + "&level=" + std::to_string(level);
    }
    DebugUtils::Log(DebugType::Facebook, "submitting the level to " + url);
    Engine::HttpRequest request;
    request.url = url;
    request.method = Engine::HttpRequest::Method::PostForm;
    request.timeoutSeconds = 5.0;
    m_submitLevelRequest = Engine::Http::Send(request);
    co_await Engine::Until{[this] { return m_submitLevelRequest.IsDone(); }};
    const Engine::HttpResponse& response = m_submitLevelRequest.Response();
    if (response.Succeeded()) {
        DebugUtils::Log(DebugType::Facebook, "level submitted: " + response.body);
    } else {
        DebugUtils::LogError(DebugType::Facebook,
                             "level submission failed: " + (response.error.empty() ? response.body : response.error));
    }
}

void KVFacebookHelper::LogOutFacebook() {
    _myFacebookDataDownloaded = false;
    StopRoutine(m_logOutTask);
    m_logOutTask = StartRoutine(LogOutTask());
    ThinkingAnalyticsManager::Logout();
}

Engine::Routine KVFacebookHelper::LogOutTask() {
    m_sdk->LogOut();
    co_await Engine::Until{[this] { return !m_sdk->IsLoggedIn(); }};
    if (auto* events = Framework::Events()) {
        events->Fire(this, AccountRefreshEventArgs::Acquire());
        events->Fire(this, MainFormRefreshMessageEventArgs::Acquire());
    }
}
