/*
 * Maps the engine's reachability onto the game's own state numbers. NetState asks the engine on
 * each call and stores the mapped value; NetworkConnection is the same call compared with the
 * not-reachable state, so it refreshes the stored value too.
 */
#include "playerdata/NetReachAbility.h"

#include "frame/DebugUtils.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"

namespace Korvani::Plinthra {

void NetReachAbility::OnCreated() {
    gameObject()->SetName("NetReachAbility");
    gameObject()->DontDestroyOnLoad();
}

bool NetReachAbility::NetworkConnection() {
    return NetState() != static_cast<int>(RealNetState::NETWORK_NOT_REACH);
}

int NetReachAbility::NetState() {
    DebugUtils::Log(DebugType::NetWork, "CurrentNetState :" + std::to_string(static_cast<int>(realNetState)));
    // There is no default case: an engine value outside these three would leave the previous state
    // in place.
    switch (Engine::Application::internetReachability()) {
    case Engine::NetworkReachability::NotReachable:
        realNetState = RealNetState::NETWORK_NOT_REACH;
        break;
    case Engine::NetworkReachability::ReachableViaLocalAreaNetwork:
        realNetState = RealNetState::NETWORK_WIFI;
        break;
    case Engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        realNetState = RealNetState::NETWORK_Mobiel;
        break;
    }
    return static_cast<int>(realNetState);
}

} // namespace Korvani::Plinthra
