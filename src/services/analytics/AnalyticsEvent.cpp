/*
 * Maps each analytics event to the text sent for it. The views point at string literals, so they
 * stay valid for the whole run and callers may keep them.
 */
#include "services/analytics/AnalyticsEvent.h"

std::string_view ToString(AnalyticsEvent event) noexcept {
    switch (event) {
    case AnalyticsEvent::loading:
        return "loading";
    case AnalyticsEvent::rec_buy:
        return "rec_buy";
    case AnalyticsEvent::rec_use:
        return "rec_use";
    case AnalyticsEvent::play_level:
        return "play_level";
    case AnalyticsEvent::finish_level:
        return "finish_level";
    case AnalyticsEvent::first_session_play:
        return "first_session_play";
    case AnalyticsEvent::no_gold_level:
        return "no_gold_level";
    case AnalyticsEvent::no_life_level:
        return "no_life_level";
    case AnalyticsEvent::display_interstitial:
        return "display_interstitial";
    case AnalyticsEvent::display_reward_video_finish:
        return "display_reward_video_finish";
    case AnalyticsEvent::display_reward_video:
        return "display_reward_video";
    case AnalyticsEvent::restore_data:
        return "restore_data";
    case AnalyticsEvent::invite:
        return "invite";
    case AnalyticsEvent::send_life:
        return "send_life";
    case AnalyticsEvent::receive_life:
        return "receive_life";
    }
    // Reached only by a value outside the enum, which yields an empty name. With no default case
    // above, a compiler can warn when a new event lacks its name.
    return {};
}
