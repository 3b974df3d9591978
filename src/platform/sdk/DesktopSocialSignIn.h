// The social network on the desktop: logs in as the configured account when the configuration also names
// a readable local friends file, and answers the graph from that file; otherwise it stays signed out.
#pragma once

#include "platform/sdk/SdkAccount.h"
#include "platform/sdk/SocialSignIn.h"

#include <memory>

namespace Engine {

class DesktopSocialSignIn : public ISocialSignIn {
public:
    // A friends file larger than this is refused unread.
    static constexpr std::size_t kMaxFriendsFileBytes = 1024u * 1024u;

    explicit DesktopSocialSignIn(SdkAccount account);

    void Init(InitCallback onInitialised, HideCallback onHideGame) override;
    [[nodiscard]] bool IsInitialized() const override { return m_state->initialised; }
    void ActivateApp() override {}
    [[nodiscard]] bool IsLoggedIn() const override { return m_state->loggedIn; }
    [[nodiscard]] std::string UserId() const override;
    [[nodiscard]] std::string AccessToken() const override;
    [[nodiscard]] std::string AppId() const override { return "desktop"; }
    void LogIn(const std::vector<std::string>& readPermissions, LoginCallback callback) override;
    void LogOut() override;
    void Graph(const std::string& path, GraphMethod method, GraphCallback callback) override;
    void SendAppRequest(const AppRequest& request, AppRequestCallback callback) override;

private:
    // Shared with callbacks in flight, so a stand-in dropped meanwhile is never touched.
    struct State {
        SdkAccount account;
        bool initialised = false;
        bool loggedIn = false;
        // The graph's lists as read from the friends file at login.
        std::string friendsJson = "[]";
        std::string invitableJson = "[]";
        int requestCount = 0;
    };
    std::shared_ptr<State> m_state;
};

} // namespace Engine
