// A social-graph answer (a profile or a friend list) as the network sends it: read into profiles whose ids
// may go on into graph paths and queries, and the app-request dialog's "cancelled" flag.
#include "FuzzSupport.h"

#include "services/social/SocialReplies.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvani::Plinthra::SocialReplies;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string text(Plinthra::Fuzz::Text(data, size));
    if (const auto profile = SocialReplies::ParseProfile(text)) {
        Check(SocialReplies::IsSocialId(profile->id), "a profile read has a usable id");
    }
    int skipped = -1;
    if (const auto friends = SocialReplies::ParseFriendList(text, &skipped)) {
        Check(skipped >= 0, "the skipped friends are counted");
        for (const auto& person : *friends) {
            Check(SocialReplies::IsSocialId(person.id), "every friend read has a usable id");
        }
    }
    Check(SocialReplies::ReadCancelled(text) == SocialReplies::ReadCancelled(text), "the same reply, the same flag");
    return 0;
}
