#include "services/social/KVFacebookHelper.h"

#include "frame/DebugUtils.h"
#include "frame/NetworkConfig.h"
#include "frame/Utils.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/AccountRefreshEventArgs.h"
#include "playerdata/UserDataManager.h"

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
}

void KVFacebookHelper::OnDestroy() {
    m_submitScoreRequest.Cancel();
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

void KVFacebookHelper::LogOutFacebook() {
    _myFacebookDataDownloaded = false;
    StopRoutine(m_logOutTask);
    m_logOutTask = StartRoutine(LogOutTask());
}

Engine::Routine KVFacebookHelper::LogOutTask() {
    // The desktop build has no social session to end; listeners still hear that the account changed.
    co_await Engine::NextFrame{};
    if (auto* events = Framework::Events()) {
        events->Fire(this, AccountRefreshEventArgs::Acquire());
    }
}
