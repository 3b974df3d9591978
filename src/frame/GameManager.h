// The game manager: keeps the screen's sleep setting, starts the save uploader, and runs the version check
// against the game server, whose outcome arrives as CheckForceUpdateEventArgs.
#pragma once

#include "frame/SceneSingleton.h"

#include <string>

namespace Korvani::Plinthra {

class GameManager : public SceneSingleton<GameManager> {
public:
    // What the version reply asks for.
    enum class VersionDecision { None, Optional, Forced };
    struct VersionVerdict {
        VersionDecision decision = VersionDecision::None;
        std::string error; // why the reply could not be read; empty when it could
    };

    // Starts the check and returns at once.
    void CheckVersion();

    // The decision for the app's version `local` and the reply text "latest#flag#x#min".
    [[nodiscard]] static VersionVerdict Decide(int local, const std::string& reply);

    void Start() override;
    void OnQuit() override;

private:
    Engine::Routine CheckVersionTask();
};

} // namespace Korvani::Plinthra
