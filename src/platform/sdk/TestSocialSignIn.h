// A scriptable social network for tests: the test sets what the next login answers and after how many
// frames; calls are counted. Answers still arrive on a later frame, never inside the call.
#pragma once

#include "platform/sdk/SocialSignIn.h"

#include <memory>

namespace Engine {

class TestSocialSignIn : public ISocialSignIn {
public:
    struct Script {
        // Frames until an answer (1 or more).
        int frames = 1;
        // False: Init never reports back.
        bool initialises = true;
        SocialLoginResult nextLogin{};
        int initCalls = 0;
        int loginCalls = 0;
        int logoutCalls = 0;
        bool initialised = false;
        bool loggedIn = false;
        std::string userId{};
        std::string accessToken{};
    };

    TestSocialSignIn() : m_script(std::make_shared<Script>()) {}

    // Shared with the test, which keeps it after handing the stand-in over.
    [[nodiscard]] const std::shared_ptr<Script>& script() const noexcept { return m_script; }

    void Init(InitCallback onInitialised) override;
    [[nodiscard]] bool IsInitialized() const override { return m_script->initialised; }
    [[nodiscard]] bool IsLoggedIn() const override { return m_script->loggedIn; }
    [[nodiscard]] std::string UserId() const override { return m_script->loggedIn ? m_script->userId : ""; }
    [[nodiscard]] std::string AccessToken() const override { return m_script->loggedIn ? m_script->accessToken : ""; }
    void LogIn(const std::vector<std::string>& readPermissions, LoginCallback callback) override;
    void LogOut() override;

    // The permissions of the last login.
    [[nodiscard]] const std::vector<std::string>& lastPermissions() const noexcept { return m_lastPermissions; }

private:
    std::shared_ptr<Script> m_script;
    std::vector<std::string> m_lastPermissions;
};

} // namespace Engine
