// The social-network component: the player's social login state and the level and score submissions to
// the game server's ranking.
#pragma once

#include "platform/net/Http.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

#include <cstdint>

class KVFacebookHelper : public Engine::Behaviour {
public:
    // The component on the service-kit object, or null before it is added.
    [[nodiscard]] static KVFacebookHelper* Instance() noexcept;

    // Replaces a submission still running by a new one; the outcome is only logged.
    void SubmitScore(std::int32_t score, std::int32_t level);
    // Signs out and drops every piece of social data; the linked-account listeners are told when done.
    void LogOutFacebook();

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine SubmitScoreTask(std::int32_t score, std::int32_t level);
    Engine::Routine LogOutTask();

    bool _myFacebookDataDownloaded = false;
    Engine::RoutineId m_submitScoreTask;
    Engine::RoutineId m_logOutTask;
    Engine::HttpHandle m_submitScoreRequest;
};
