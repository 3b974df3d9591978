// Whether the internet is reachable before a request, optionally telling the player when it is not.
#pragma once

namespace Korvani::Plinthra {

class NetworkChecker {
public:
    // True with any reachability (carrier or local network); else false and, when asked, the no-network
    // dialog.
    [[nodiscard]] static bool CheckNetworkConnection(bool noNetworkTips);
};

} // namespace Korvani::Plinthra
