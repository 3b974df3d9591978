/*
 * Signs in by checking on a later frame whether the configured account has an id, then sets a flag
 * that the getters consult. Until that posted step has run, they return empty strings.
 */
#include "platform/sdk/DesktopGameSignIn.h"

#include "platform/sdk/LaterFrame.h"

namespace Engine {

DesktopGameSignIn::DesktopGameSignIn(SdkAccount account) : m_state(std::make_shared<State>()) {
    m_state->account = std::move(account);
}

void DesktopGameSignIn::Authenticate(AuthCallback callback) {
    // The action holds the shared state rather than `this`, so it can still run after the object
    // is destroyed.
    LaterFrame::Post([state = m_state, done = std::move(callback)] {
        const bool success = !state->account.id.empty();
        state->signedIn = success;
        // An empty std::function would throw when called, so a caller may pass no callback.
        if (done) {
            done(success, success ? std::string() : std::string("no game sign-in account is configured"));
        }
    });
}

std::string DesktopGameSignIn::UserId() const {
    return m_state->signedIn ? m_state->account.id : std::string();
}

std::string DesktopGameSignIn::UserName() const {
    return m_state->signedIn ? m_state->account.name : std::string();
}

std::string DesktopGameSignIn::IdToken() const {
    return m_state->signedIn ? m_state->account.token : std::string();
}

} // namespace Engine
