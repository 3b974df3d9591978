#include "services/analytics/ThinkingAnalyticsManager.h"

#include "frame/DebugUtils.h"
#include "platform/scene/Runtime.h"

#include <cstdint>

namespace {
struct KitState {
    std::uint64_t session = 0;
    bool started = false;
    std::string accountId;
};

// Each run starts with the kit stopped.
KitState& State() {
    static KitState state;
    if (state.session != Engine::Runtime::Session()) {
        state = KitState{};
        state.session = Engine::Runtime::Session();
    }
    return state;
}
} // namespace

void ThinkingAnalyticsManager::Start() {
    State().started = true;
}

bool ThinkingAnalyticsManager::IsStarted() {
    return State().started;
}

void ThinkingAnalyticsManager::Login(const std::string& accountId) {
    if (!State().started) {
        return;
    }
    State().accountId = accountId;
    DebugUtils::Log(DebugType::Analytics, "analytics login " + accountId);
}

void ThinkingAnalyticsManager::Logout() {
    if (!State().started) {
        return;
    }
    State().accountId.clear();
    DebugUtils::Log(DebugType::Analytics, "analytics logout");
}

std::string ThinkingAnalyticsManager::AccountId() {
    return State().accountId;
}
