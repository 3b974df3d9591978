// The Google Play Games sign-in component: whether the player signed in during this run, and signing out.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Korvani::Plinthra {

class KVGooglePlayHelper : public Engine::Behaviour {
public:
    // The component on the service-kit object, or null before it is added.
    [[nodiscard]] static KVGooglePlayHelper* Instance() noexcept;

    [[nodiscard]] bool IsLoggedIn() const noexcept { return _isLoggedin; }
    // Signs out and forgets the stored sign-in; `isCommit` changes nothing.
    void LogOut(bool isCommit);

    void Awake() override;
    void OnDestroy() override;

private:
    bool _isLoggedin = false;
};

} // namespace Korvani::Plinthra
