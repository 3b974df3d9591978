#include "platform/sdk/DesktopSocialSignIn.h"

#include "platform/sdk/LaterFrame.h"

namespace Engine {

DesktopSocialSignIn::DesktopSocialSignIn(SdkAccount account) : m_state(std::make_shared<State>()) {
    m_state->account = std::move(account);
}

void DesktopSocialSignIn::Init(InitCallback onInitialised) {
    LaterFrame::Post([state = m_state, done = std::move(onInitialised)] {
        state->initialised = true;
        if (done) {
            done();
        }
    });
}

std::string DesktopSocialSignIn::UserId() const {
    return m_state->loggedIn ? m_state->account.id : std::string();
}

std::string DesktopSocialSignIn::AccessToken() const {
    return m_state->loggedIn ? m_state->account.token : std::string();
}

void DesktopSocialSignIn::LogIn(const std::vector<std::string>& /*readPermissions*/, LoginCallback callback) {
    LaterFrame::Post([state = m_state, done = std::move(callback)] {
        SocialLoginResult result;
        if (state->account.id.empty()) {
            result.error = "no social account is configured on this desktop";
        } else {
            state->loggedIn = true;
            result.loggedIn = true;
            result.userId = state->account.id;
            result.accessToken = state->account.token;
        }
        if (done) {
            done(result);
        }
    });
}

void DesktopSocialSignIn::LogOut() {
    LaterFrame::Post([state = m_state] { state->loggedIn = false; });
}

} // namespace Engine
