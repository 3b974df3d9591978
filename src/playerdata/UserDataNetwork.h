// The player save's copy on the game server: holds the last cloud copy that was downloaded and decoded.
#pragma once

#include "frame/SceneSingleton.h"
#include "playerdata/UserData.h"

#include <memory>

namespace Korvani::Plinthra {

class UserDataNetwork : public SceneSingleton<UserDataNetwork> {
public:
    // The last cloud copy decoded in full, or null.
    [[nodiscard]] std::shared_ptr<UserData> CloudUserData() const noexcept { return _cloudUserData; }
    void CloudUserData(std::shared_ptr<UserData> value) { _cloudUserData = std::move(value); }

protected:
    void OnDestroyed() override { SceneSingleton::OnDestroyed(); }

private:
    std::shared_ptr<UserData> _cloudUserData;
};

} // namespace Korvani::Plinthra
