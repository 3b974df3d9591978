// A scriptable social network for tests: the test sets what the next login answers, what each graph path
// answers and what app requests answer, and after how many frames; calls are recorded. Answers still
// arrive on a later frame, never inside the call.
#pragma once

#include "platform/sdk/SocialSignIn.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace Engine {

class TestSocialSignIn : public ISocialSignIn {
public:
    struct Script {
        // Frames until an answer (1 or more).
        int frames = 1;
        // False: Init never reports back.
        bool initialises = true;
        SocialLoginResult nextLogin{};
        // Graph answers by path (the query included), used up in order; the last one stays. A path with
        // none answers an error.
        std::map<std::string, std::deque<GraphResult>> graph{};
        // Paths that never answer (a network that hangs).
        std::set<std::string> silentPaths{};
        std::deque<AppRequestResult> appRequestReplies{};
        std::string appId = "test-app";
        int initCalls = 0;
        int activateCalls = 0;
        int loginCalls = 0;
        int logoutCalls = 0;
        std::vector<std::pair<GraphMethod, std::string>> graphCalls{};
        std::vector<AppRequest> appRequests{};
        bool initialised = false;
        bool loggedIn = false;
        std::string userId{};
        std::string accessToken{};
        // What the game gave Init, so a test can play the network's screens covering the game.
        HideCallback hideGame{};

        void Reply(const std::string& path, std::string rawText) {
            graph[path] = {GraphResult{std::move(rawText), {}}};
        }
        void Fail(const std::string& path, std::string error) { graph[path] = {GraphResult{{}, std::move(error)}}; }
        [[nodiscard]] int GraphCallsTo(const std::string& path) const;
    };

    TestSocialSignIn() : m_script(std::make_shared<Script>()) {}

    // Shared with the test, which keeps it after handing the stand-in over.
    [[nodiscard]] const std::shared_ptr<Script>& script() const noexcept { return m_script; }

    void Init(InitCallback onInitialised, HideCallback onHideGame) override;
    [[nodiscard]] bool IsInitialized() const override { return m_script->initialised; }
    void ActivateApp() override { ++m_script->activateCalls; }
    [[nodiscard]] bool IsLoggedIn() const override { return m_script->loggedIn; }
    [[nodiscard]] std::string UserId() const override { return m_script->loggedIn ? m_script->userId : ""; }
    [[nodiscard]] std::string AccessToken() const override { return m_script->loggedIn ? m_script->accessToken : ""; }
    [[nodiscard]] std::string AppId() const override { return m_script->appId; }
    void LogIn(const std::vector<std::string>& readPermissions, LoginCallback callback) override;
    void LogOut() override;
    void Graph(const std::string& path, GraphMethod method, GraphCallback callback) override;
    void SendAppRequest(const AppRequest& request, AppRequestCallback callback) override;

    // The permissions of the last login.
    [[nodiscard]] const std::vector<std::string>& lastPermissions() const noexcept { return m_lastPermissions; }

private:
    std::shared_ptr<Script> m_script;
    std::vector<std::string> m_lastPermissions;
};

} // namespace Engine
