/*
 * Asks the engine for reachability, logs the answer and returns it, opening a dialog on request
 * when offline. True means that a network route exists, not that a server answers.
 */
#include "playerdata/NetworkChecker.h"

#include "frame/DebugUtils.h"
#include "platform/core/Application.h"
#include "playerdata/AccountDialogs.h"

namespace Korvani::Plinthra {

bool NetworkChecker::CheckNetworkConnection(bool noNetworkTips) {
    if (Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable) {
        DebugUtils::Log(DebugType::NetWork, "有网络连接");
        return true;
    }
    DebugUtils::Log(DebugType::NetWork, "没有网络连接");
    if (noNetworkTips) {
        AccountDialogs::Open(UIFormId::NoNetTiplForm);
    }
    return false;
}

} // namespace Korvani::Plinthra
