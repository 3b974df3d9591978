/*
 * Plays a social network from a shared Script: each call is recorded at once, and its answer is
 * posted to a later frame. Login, graph and app request answers are picked at the time of the
 * call, so changing the script afterwards affects only later calls. Session state changes when the
 * posted step runs, not when the game asks.
 */
#include "platform/sdk/TestSocialSignIn.h"

#include "platform/sdk/LaterFrame.h"

#include <algorithm>

namespace Engine {

// Compares the whole path, query included, and counts every method alike.
int TestSocialSignIn::Script::GraphCallsTo(const std::string& path) const {
    return static_cast<int>(
        std::count_if(graphCalls.begin(), graphCalls.end(), [&path](const auto& call) { return call.second == path; }));
}

void TestSocialSignIn::Init(InitCallback onInitialised, HideCallback onHideGame) {
    ++m_script->initCalls;
    // Kept even when initialisation is scripted never to finish.
    m_script->hideGame = std::move(onHideGame);
    if (!m_script->initialises) {
        return;
    }
    LaterFrame::Post(
        [script = m_script, done = std::move(onInitialised)] {
            // Set before the callback, so IsInitialized() is already true inside it.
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
            // A failed or cancelled login leaves an existing session as it was.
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
    // Until this runs, IsLoggedIn() stays true and the user id and token can still be read.
    LaterFrame::Post(
        [script = m_script] {
            script->loggedIn = false;
            script->userId.clear();
            script->accessToken.clear();
        },
        m_script->frames);
}

void TestSocialSignIn::Graph(const std::string& path, GraphMethod method, GraphCallback callback) {
    // Recorded before the silent check, so a request that never gets an answer still counts.
    m_script->graphCalls.emplace_back(method, path);
    if (m_script->silentPaths.count(path) != 0) {
        return;
    }
    GraphResult result{{}, "no scripted reply"};
    if (auto found = m_script->graph.find(path); found != m_script->graph.end() && !found->second.empty()) {
        result = found->second.front();
        // The last reply is kept for repeats: with A and B queued, three calls answer A, B, B.
        if (found->second.size() > 1) {
            found->second.pop_front();
        }
    }
    LaterFrame::Post(
        [result = std::move(result), done = std::move(callback)] {
            if (done) {
                done(result);
            }
        },
        m_script->frames);
}

void TestSocialSignIn::SendAppRequest(const AppRequest& request, AppRequestCallback callback) {
    m_script->appRequests.push_back(request);
    AppRequestResult result{{}, "no scripted reply"};
    if (!m_script->appRequestReplies.empty()) {
        result = m_script->appRequestReplies.front();
        // Unlike graph replies, the last one is used up too; further requests then get the error
        // text.
        m_script->appRequestReplies.pop_front();
    }
    LaterFrame::Post(
        [result = std::move(result), done = std::move(callback)] {
            if (done) {
                done(result);
            }
        },
        m_script->frames);
}

} // namespace Engine
