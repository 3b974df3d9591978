/*
 * Answers an authentication on a later frame with the outcome that was scripted when the call was
 * made.
 */
#include "platform/sdk/TestGameSignIn.h"

#include "platform/sdk/LaterFrame.h"

namespace Engine {

void TestGameSignIn::Authenticate(AuthCallback callback) {
    ++m_script->authenticateCalls;
    LaterFrame::Post(
        [script = m_script, success = m_script->nextSuccess, error = m_script->nextError, done = std::move(callback)] {
            // A failed answer also ends a session that was signed in before.
            script->signedIn = success;
            if (done) {
                done(success, error);
            }
        },
        m_script->frames);
}

} // namespace Engine
