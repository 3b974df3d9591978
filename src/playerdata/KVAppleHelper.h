// Sign in with Apple, which this game never offers: the component is never created, so its instance stays
// empty. Only the app-tracking notice to the log server is used.
#pragma once

namespace Korvani::Plinthra {

class KVAppleHelper {
public:
    // Always null: nothing creates the component.
    [[nodiscard]] static KVAppleHelper* Instance() noexcept { return nullptr; }
    static void ShowAppTrackingRequest();
};

} // namespace Korvani::Plinthra
