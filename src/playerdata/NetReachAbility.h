// The device's network reachability as the native reachability class reports it: -1 not reachable,
// 1 Wi-Fi, 2 mobile data. Survives scene loads.
#pragma once

#include "frame/SceneSingleton.h"

namespace Korvani::Plinthra {

enum class RealNetState { NETWORK_NOT_REACH = -1, NETWORK_WIFI = 1, NETWORK_Mobiel = 2 };

class NetReachAbility : public SceneSingleton<NetReachAbility> {
public:
    // True unless NetState answers -1.
    [[nodiscard]] bool NetworkConnection();
    // Asks the device now and keeps the answer.
    [[nodiscard]] int NetState();

protected:
    // Never registers itself; Instance finds it by search.
    void OnCreated() override;

private:
    RealNetState realNetState = RealNetState::NETWORK_NOT_REACH;
};

} // namespace Korvani::Plinthra
