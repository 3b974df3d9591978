// The game server's friends' levels reply ("id,level" entries joined by "-"), read into entries.
#include "FuzzSupport.h"

#include "services/social/SocialReplies.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvani::Plinthra::SocialReplies;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string text(Plinthra::Fuzz::Text(data, size));
    const auto reply = SocialReplies::ParseFriendsLevels(text);
    std::size_t length = 0;
    for (const auto& entry : reply.entries) {
        Check(entry.id.find('-') == std::string::npos && entry.id.find(',') == std::string::npos,
              "an id holds no separator");
        Check(entry.level.find('-') == std::string::npos && entry.level.find(',') == std::string::npos,
              "a level holds no separator");
        // The 2 stands for the comma inside an entry and the dash after it.
        length += entry.id.size() + entry.level.size() + 2;
    }
    // The last entry needs no dash, hence the 1: "a,5-b,7" has 7 characters and its two entries
    // count 4 each, 8 in all. For an empty reply the limit is 1, so not even an empty entry may
    // appear.
    Check(length <= text.size() + 1, "the entries come from the reply");
    (void)SocialReplies::SubmissionAccepted(text);
    return 0;
}
