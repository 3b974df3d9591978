// Reading what the social network and the game server's ranking answer: profiles and friend lists from
// graph replies, the friends' levels reply, the submission reply and the app-request dialog's flags. Every
// id is checked before it may travel on into a graph path or a query.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {

struct SocialProfile {
    std::string id;
    std::string name;
    std::string picture;
};

struct FriendLevel {
    std::string id;
    std::string level;
};

// One incoming app request as the graph lists it.
struct IncomingRequest {
    std::string appId;
    std::string from;
    std::string to;
    std::string id;
    std::string message;
    std::string data;
};

struct IncomingRequests {
    std::vector<IncomingRequest> requests;
    // Elements without usable ids (sender, addressee, request), left alone.
    int unreadable = 0;
};

struct FriendLevelsReply {
    std::vector<FriendLevel> entries;
    // An entry without its comma ended the list there.
    bool malformed = false;
};

class SocialReplies {
public:
    static constexpr std::size_t kMaxIdLength = 64;

    // Digits and the underscores of request ids, 1 to kMaxIdLength characters.
    [[nodiscard]] static bool IsSocialId(std::string_view id) noexcept;
    // The profile of a "me" reply; nothing when it is not JSON or its id is not a social id.
    [[nodiscard]] static std::optional<SocialProfile> ParseProfile(std::string_view raw);
    // The "data" list of a friends reply, in order; entries whose id is not a social id are skipped and
    // counted. Nothing when the reply is not JSON or has no list.
    [[nodiscard]] static std::optional<std::vector<SocialProfile>> ParseFriendList(std::string_view raw,
                                                                                   int* skipped = nullptr);
    // The "data" list of an app-requests reply; nothing when the reply is not JSON or has no list.
    [[nodiscard]] static std::optional<IncomingRequests> ParseAppRequests(std::string_view raw);
    // Entries "id,level" joined by "-"; "" and "NoData" hold none.
    [[nodiscard]] static FriendLevelsReply ParseFriendsLevels(std::string_view reply);
    // The submission was stored: the reply, white space trimmed, is "success~".
    [[nodiscard]] static bool SubmissionAccepted(std::string_view reply) noexcept;
    // The dialog's "cancelled" flag, written as a JSON boolean or as the text "true"/"1"; false when absent
    // or unreadable.
    [[nodiscard]] static bool ReadCancelled(std::string_view raw);
};

} // namespace Korvani::Plinthra
