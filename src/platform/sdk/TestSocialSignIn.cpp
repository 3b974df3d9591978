#include "platform/sdk/TestSocialSignIn.h"

#include "platform/sdk/LaterFrame.h"

namespace Engine {

void TestSocialSignIn::Init(InitCallback onInitialised) {
    ++m_script->initCalls;
    if (!m_script->initialises) {
        return;
    }
    LaterFrame::Post(
        [script = m_script, done = std::move(onInitialised)] {
            script->initialised = true;
            if (done) {
                done();
            }
        },
        m_script->frames);
}

void TestSocialSignIn::LogIn(const std::vector<std::string>& readPermissions, LoginCallback callback) {
    ++m_script->loginCalls;
    m_lastPermissions = readPermissions;
    LaterFrame::Post(
        [script = m_script, result = m_script->nextLogin, done = std::move(callback)] {
            if (result.loggedIn) {
                script->loggedIn = true;
                script->userId = result.userId;
                script->accessToken = result.accessToken;
            }
            if (done) {
                done(result);
            }
        },
        m_script->frames);
}

void TestSocialSignIn::LogOut() {
    ++m_script->logoutCalls;
    LaterFrame::Post(
        [script = m_script] {
            script->loggedIn = false;
            script->userId.clear();
            script->accessToken.clear();
        },
        m_script->frames);
}

} // namespace Engine
