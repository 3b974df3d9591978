// The names of the analytics events the game reports, and the properties sent with one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

enum class AnalyticsEvent {
    loading,
    rec_buy,
    rec_use,
    play_level,
    finish_level,
    first_session_play,
    no_gold_level,
    no_life_level,
    display_interstitial,
    display_reward_video_finish,
    display_reward_video,
    restore_data,
    invite,
    send_life,
    receive_life,
};

using AnalyticsValue = std::variant<std::int64_t, double, bool, std::string>;
using AnalyticsProperties = std::map<std::string, AnalyticsValue>;

// The name the analytics service receives.
[[nodiscard]] std::string_view ToString(AnalyticsEvent event) noexcept;
