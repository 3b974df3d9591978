// The social network's list of app requests (the lives friends sent and asked for) as the life requests read
// it: only requests whose sender and id are social ids may go on into the graph paths that delete them.
#include "FuzzSupport.h"

#include "services/social/SocialReplies.h"

#include <nlohmann/json.hpp>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvani::Plinthra::SocialReplies;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string text(Plinthra::Fuzz::Text(data, size));
    const auto read = SocialReplies::ParseAppRequests(text);
    const auto again = SocialReplies::ParseAppRequests(text);
    Check(read.has_value() == again.has_value(), "the same reply, the same requests");
    if (!read) {
        return 0;
    }
    Check(read->unreadable >= 0, "the unreadable requests are counted");
    Check(read->unreadable == again->unreadable && read->requests.size() == again->requests.size(),
          "the same reply, the same requests");
    for (std::size_t i = 0; i < read->requests.size(); ++i) {
        const auto& request = read->requests[i];
        Check(SocialReplies::IsSocialId(request.from), "every request read has a usable sender");
        Check(SocialReplies::IsSocialId(request.id), "every request read has a usable id");
        Check(request.id == again->requests[i].id && request.from == again->requests[i].from &&
                  request.to == again->requests[i].to && request.data == again->requests[i].data &&
                  request.message == again->requests[i].message && request.appId == again->requests[i].appId,
              "the same reply, the same requests");
    }
    // Every element of the list is either a request or counted as unreadable.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    Check(!document.is_discarded() && document.is_object() && document.contains("data") && document["data"].is_array(),
          "requests are read only from a list");
    Check(read->requests.size() + static_cast<std::size_t>(read->unreadable) == document["data"].size(),
          "every element is a request or counted as unreadable");
    return 0;
}
