// Sign in with Apple, which this game never offers: the component is never created, so its instance stays
// empty. Only the app-tracking notice to the log server is used.
#pragma once

#include "services/analytics/DataAnalyticsComponentClass.h"

namespace Korvani::Plinthra {

class KVAppleHelper : public DataAnalyticsComponentClass {
public:
    // Always null: nothing creates the component.
    [[nodiscard]] static KVAppleHelper* Instance() noexcept { return nullptr; }
    static void ShowAppTrackingRequest();
    // Sign in with Apple is not offered on this platform: only logged.
    void LoginWithApple();
};

} // namespace Korvani::Plinthra
