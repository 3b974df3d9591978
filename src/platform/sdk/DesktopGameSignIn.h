// The game sign-in service on the desktop: signs in as the configured account, or fails when none is set.
#pragma once

#include "platform/sdk/GameSignIn.h"
#include "platform/sdk/SdkAccount.h"

#include <memory>

namespace Engine {

class DesktopGameSignIn : public IGameSignIn {
public:
    explicit DesktopGameSignIn(SdkAccount account);

    [[nodiscard]] bool IsAvailable() const override { return true; }
    void Activate() override {}
    void Authenticate(AuthCallback callback) override;
    [[nodiscard]] bool IsAuthenticated() const override { return m_state->signedIn; }
    [[nodiscard]] std::string UserId() const override;
    [[nodiscard]] std::string UserName() const override;
    [[nodiscard]] std::string IdToken() const override;
    void SignOut() override { m_state->signedIn = false; }

private:
    struct State {
        SdkAccount account;
        bool signedIn = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace Engine
