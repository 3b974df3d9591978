// The server-time reply: the text the game server sends, read as its date and time; an accepted reply
// writes back as itself and maps onto a valid instant.
#include "FuzzSupport.h"

#include "frame/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvani::Plinthra::Utils;
    using Plinthra::Fuzz::Check;
    const std::string_view text = Plinthra::Fuzz::Text(data, size);
    const auto parsed = Utils::ParseDateTime(text);
    if (!parsed) {
        return 0;
    }
    Check(Utils::FormatDateTime(*parsed) == text, "an accepted reply writes back as itself");
    const std::int64_t seconds = Utils::ToUnixSeconds(*parsed);
    Check(Utils::FormatDateTime(Utils::FromUnixSeconds(seconds)) == text, "the instant shows the same date and time");
    const std::int64_t ticks = seconds * Utils::kTicksPerSecond + Utils::kUnixEpochTicks;
    Check(Utils::UnixSecondsFromTicks(ticks) == seconds, "the instant survives the tick count");
    (void)Utils::FormatLocalSeconds(seconds);
    return 0;
}
