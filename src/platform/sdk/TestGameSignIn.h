// A scriptable game sign-in service for tests: availability, what the next authentication answers and
// after how many frames; calls are counted. Answers arrive on a later frame, never inside the call.
#pragma once

#include "platform/sdk/GameSignIn.h"
#include "platform/sdk/SdkAccount.h"

#include <memory>

namespace Engine {

class TestGameSignIn : public IGameSignIn {
public:
    struct Script {
        int frames = 1;
        bool available = true;
        bool nextSuccess = true;
        std::string nextError{};
        // The account a successful authentication signs in.
        SdkAccount account{};
        int activateCalls = 0;
        int authenticateCalls = 0;
        int signOutCalls = 0;
        bool signedIn = false;
    };

    TestGameSignIn() : m_script(std::make_shared<Script>()) {}
    [[nodiscard]] const std::shared_ptr<Script>& script() const noexcept { return m_script; }

    [[nodiscard]] bool IsAvailable() const override { return m_script->available; }
    void Activate() override { ++m_script->activateCalls; }
    void Authenticate(AuthCallback callback) override;
    [[nodiscard]] bool IsAuthenticated() const override { return m_script->signedIn; }
    [[nodiscard]] std::string UserId() const override { return m_script->signedIn ? m_script->account.id : ""; }
    [[nodiscard]] std::string UserName() const override { return m_script->signedIn ? m_script->account.name : ""; }
    [[nodiscard]] std::string IdToken() const override { return m_script->signedIn ? m_script->account.token : ""; }
    void SignOut() override {
        ++m_script->signOutCalls;
        m_script->signedIn = false;
    }

private:
    std::shared_ptr<Script> m_script;
};

} // namespace Engine
