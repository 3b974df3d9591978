// The names of the analytics events the game reports, and the properties sent with one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

enum class AnalyticsEvent {
    loading,
    play_level,
    finish_level,
    rec_use,
    no_gold_level,
    first_session_play,
    restore_data,
};

using AnalyticsValue = std::variant<std::int64_t, double, bool, std::string>;
using AnalyticsProperties = std::map<std::string, AnalyticsValue>;

// The name the analytics service receives.
[[nodiscard]] std::string_view ToString(AnalyticsEvent event) noexcept;
