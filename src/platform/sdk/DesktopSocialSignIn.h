// The social network on the desktop: logs in as the configured account, or fails when none is set.
#pragma once

#include "platform/sdk/SdkAccount.h"
#include "platform/sdk/SocialSignIn.h"

#include <memory>

namespace Engine {

class DesktopSocialSignIn : public ISocialSignIn {
public:
    explicit DesktopSocialSignIn(SdkAccount account);

    void Init(InitCallback onInitialised) override;
    [[nodiscard]] bool IsInitialized() const override { return m_state->initialised; }
    [[nodiscard]] bool IsLoggedIn() const override { return m_state->loggedIn; }
    [[nodiscard]] std::string UserId() const override;
    [[nodiscard]] std::string AccessToken() const override;
    void LogIn(const std::vector<std::string>& readPermissions, LoginCallback callback) override;
    void LogOut() override;

private:
    // Shared with callbacks in flight, so a stand-in dropped meanwhile is never touched.
    struct State {
        SdkAccount account;
        bool initialised = false;
        bool loggedIn = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace Engine
