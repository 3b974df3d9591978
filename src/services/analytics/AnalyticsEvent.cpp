#include "services/analytics/AnalyticsEvent.h"

std::string_view ToString(AnalyticsEvent event) noexcept {
    switch (event) {
    case AnalyticsEvent::loading:
        return "loading";
    case AnalyticsEvent::play_level:
        return "play_level";
    case AnalyticsEvent::finish_level:
        return "finish_level";
    case AnalyticsEvent::rec_use:
        return "rec_use";
    case AnalyticsEvent::no_gold_level:
        return "no_gold_level";
    case AnalyticsEvent::first_session_play:
        return "first_session_play";
    case AnalyticsEvent::restore_data:
        return "restore_data";
    }
    return {};
}
