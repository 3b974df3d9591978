// The social-network component: initialises the social SDK when it is added, logs the player in (then
// fetches that account's cloud copy) and out, and sends level and score submissions to the game server's
// ranking.
#pragma once

#include "platform/net/Http.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/sdk/SocialSignIn.h"

#include <cstdint>
#include <memory>
#include <string>

class KVFacebookHelper : public Engine::Behaviour {
public:
    // The component on the service-kit object, or null before it is added.
    [[nodiscard]] static KVFacebookHelper* Instance() noexcept;

    [[nodiscard]] bool IsInitialized() const noexcept { return m_initialised; }
    // True once the SDK is initialised and reports a logged-in user; false (logged) before that.
    [[nodiscard]] bool IsFacebookLoggedIn() const;
    // Starts the login; the outcome arrives at AuthCallback. A second call while one runs is ignored.
    void LoginWithFacebook();
    // The SDK's answer to a login.
    void AuthCallback(const Engine::SocialLoginResult& result);
    // Links the logged-in id to the save, fetches that account's cloud copy and logs the analytics in.
    void AuthFinish();
    // The access token while `userId` is the one logged in, else empty. Never stored or logged.
    [[nodiscard]] std::string AccessTokenFor(const std::string& userId) const;

    // Replaces a submission still running by a new one; the outcome is only logged.
    void SubmitScore(std::int32_t score, std::int32_t level);
    // Sends the linked id and the save's level to the game server's ranking, replacing a submission still
    // running; the outcome is only logged.
    void SubmitCurrentLevel();
    // Signs out and drops every piece of social data; the linked-account listeners are told when done.
    void LogOutFacebook();

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine SubmitScoreTask(std::int32_t score, std::int32_t level);
    Engine::Routine SubmitLevelTask();
    Engine::Routine LogOutTask();

    bool _myFacebookDataDownloaded = false;
    bool m_initialised = false;
    bool m_loggingIn = false;
    std::shared_ptr<Engine::ISocialSignIn> m_sdk;
    Engine::RoutineId m_submitScoreTask;
    Engine::RoutineId m_logOutTask;
    Engine::HttpHandle m_submitScoreRequest;
    Engine::RoutineId m_submitLevelTask;
    Engine::HttpHandle m_submitLevelRequest;
};
