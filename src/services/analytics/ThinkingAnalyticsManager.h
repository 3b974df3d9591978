// The event-analytics kit's account: login under the linked account id and logout. Both do nothing until
// the kit has started.
#pragma once

#include <string>

class ThinkingAnalyticsManager {
public:
    static void Login(const std::string& accountId);
    static void Logout();

    // The service-kit manager starts the kit.
    static void Start();
    [[nodiscard]] static bool IsStarted();
    // The account the kit reports under; empty when logged out.
    [[nodiscard]] static std::string AccountId();
};
