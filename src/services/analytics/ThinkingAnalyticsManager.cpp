/*
 * Wraps the analytics kit behind a started flag kept in one state per run. Start configures the
 * kit and sets the flag; login, events and user properties check it first. User properties go out
 * either directly or through a queue that the per-frame flush empties, and both properties and
 * events are turned into JSON on the way.
 */
#include "services/analytics/ThinkingAnalyticsManager.h"

#include "frame/DebugUtils.h"
#include "frame/GameSettings.h"
#include "platform/scene/Runtime.h"
#include "platform/sdk/SdkServices.h"

#include <cstdint>

namespace {
struct KitState {
    std::uint64_t session = 0;
    bool started = false;
    std::string accountId;
    AnalyticsProperties queued;
};

// Each run starts with the kit stopped.
KitState& State() {
    static KitState state;
    // A new session id replaces the whole state, so the account and queued properties of an
    // earlier run do not carry over.
    if (state.session != Engine::Runtime::Session()) {
        state = KitState{};
        state.session = Engine::Runtime::Session();
    }
    return state;
}

nlohmann::json ToJson(const AnalyticsProperties& properties) {
    // Started as an explicit object so that empty properties become {} and not JSON null.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& entry : properties) {
        const std::string& key = entry.first;
        // Visiting the variant stores the value in its own type: an integer 3 stays a number and
        // true stays a boolean.
        std::visit([&object, &key](const auto& v) { object[key] = v; }, entry.second);
    }
    return object;
}
} // namespace

void ThinkingAnalyticsManager::Start() {
    const GameSettingsValues& settings = GameSettings::Get();
    auto kit = Engine::SdkServices::Analytics();
    kit->Start(settings.analyticsAppId, settings.analyticsServer);
    kit->EnableOwnLog(false);
    kit->CalibrateTimeWithNtp(settings.ntpHost);
    kit->EnableAutoTrack();
    kit->EnableAttributionSharing();
    kit->AllowEveryNetwork();
    // Set last, so if a call above throws, the gated calls stay off.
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
    Engine::SdkServices::Analytics()->Login(accountId);
    DebugUtils::Log(DebugType::Analytics, "analytics login " + accountId);
}

void ThinkingAnalyticsManager::Logout() {
    if (!State().started) {
        return;
    }
    State().accountId.clear();
    Engine::SdkServices::Analytics()->Logout();
    DebugUtils::Log(DebugType::Analytics, "analytics logout");
}

std::string ThinkingAnalyticsManager::AccountId() {
    return State().accountId;
}

void ThinkingAnalyticsManager::TriggerUserPropertyUpdate(const AnalyticsProperties& properties) {
    if (!State().started) {
        return;
    }
    Engine::SdkServices::Analytics()->SetUserProperties(ToJson(properties));
}

// Changes to one key between two flushes merge: setting a key to 3 and then to 4 sends only 4.
void ThinkingAnalyticsManager::TriggerUserPropertyUpdate(const std::string& key, AnalyticsValue value) {
    if (!State().started) {
        return;
    }
    State().queued[key] = std::move(value);
}

void ThinkingAnalyticsManager::SendUserPropertyUpdate() {
    KitState& state = State();
    // Runs every frame, so an empty queue must return before it costs a call to the kit.
    if (!state.started || state.queued.empty()) {
        return;
    }
    Engine::SdkServices::Analytics()->SetUserProperties(ToJson(state.queued));
    // Cleared only after the kit has taken the values; if that call throws, they stay queued for
    // the next flush.
    state.queued.clear();
}

void ThinkingAnalyticsManager::Track(AnalyticsEvent event, const AnalyticsProperties& properties) {
    if (!State().started) {
        return;
    }
    Engine::SdkServices::Analytics()->Track(std::string(ToString(event)), ToJson(properties));
}

std::string ThinkingAnalyticsManager::DeviceId() {
    return Engine::SdkServices::Analytics()->DeviceId();
}

std::string ThinkingAnalyticsManager::DistinctId() {
    return Engine::SdkServices::Analytics()->DistinctId();
}
