/*
 * Turns raw reply text into small structs and flags, and keeps no state between calls. The JSON
 * readers take one path: Parse, a check that the document is an object, then field helpers that
 * give "" for what is missing or of the wrong type. In profiles, friend lists and app requests,
 * IsSocialId then decides whether a record is kept. A reply unusable as a whole gives nullopt,
 * while a bad list element is only counted. The levels and submission replies are plain text and
 * are trimmed and compared or cut by hand.
 */
#include "services/social/SocialReplies.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Korvani::Plinthra {
namespace {
// A field as text: strings as they are, numbers in decimal (graph ids may come as either), else "".
std::string Text(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return {};
    }
    const auto found = object.find(key);
    if (found == object.end()) {
        return {};
    }
    if (found->is_string()) {
        return found->get<std::string>();
    }
    // An id sent as the number 123 becomes "123", the same as if it had been quoted. Fractions,
    // booleans, null and nested values fall through to "".
    if (found->is_number_unsigned() || found->is_number_integer()) {
        return found->dump();
    }
    return {};
}

// The address sits at picture.data.url. A break anywhere on that path gives "", which does not
// reject the profile, since only the id is checked.
std::string PictureUrl(const nlohmann::json& object) {
    if (!object.is_object()) {
        return {};
    }
    const auto picture = object.find("picture");
    if (picture == object.end() || !picture->is_object()) {
        return {};
    }
    const auto data = picture->find("data");
    return data != picture->end() ? Text(*data, "url") : std::string();
}

SocialProfile Profile(const nlohmann::json& object) {
    return {Text(object, "id"), Text(object, "name"), PictureUrl(object)};
}

nlohmann::json Parse(std::string_view raw) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which callers must test for before they use the document.
    return nlohmann::json::parse(raw.begin(), raw.end(), nullptr, false);
}

// The result is a view into the caller's text and must not outlive it. The cast to unsigned char
// is needed because std::isspace is undefined for negative values, which bytes above 127 can be.
std::string_view Trim(std::string_view text) noexcept {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
} // namespace

bool SocialReplies::IsSocialId(std::string_view id) noexcept {
    return !id.empty() && id.size() <= kMaxIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || c == '_'; });
}

std::optional<SocialProfile> SocialReplies::ParseProfile(std::string_view raw) {
    const nlohmann::json document = Parse(raw);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    SocialProfile profile = Profile(document);
    if (!IsSocialId(profile.id)) {
        return std::nullopt;
    }
    return profile;
}

std::optional<std::vector<SocialProfile>> SocialReplies::ParseFriendList(std::string_view raw, int* skipped) {
    const nlohmann::json document = Parse(raw);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    // A missing list and an empty one differ: {"data":[]} returns an empty vector, while {}
    // returns nullopt.
    const auto data = document.find("data");
    if (data == document.end() || !data->is_array()) {
        return std::nullopt;
    }
    std::vector<SocialProfile> out;
    int dropped = 0;
    for (const auto& entry : *data) {
        SocialProfile profile = Profile(entry);
        if (IsSocialId(profile.id)) {
            out.push_back(std::move(profile));
        } else {
            ++dropped;
        }
    }
    if (skipped != nullptr) {
        *skipped = dropped;
    }
    return out;
}

std::optional<IncomingRequests> SocialReplies::ParseAppRequests(std::string_view raw) {
    const nlohmann::json document = Parse(raw);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    const auto data = document.find("data");
    if (data == document.end() || !data->is_array()) {
        return std::nullopt;
    }
    // The application, sender and addressee are nested objects with an id of their own. If one is
    // absent or null, its id becomes "".
    const auto idOf = [](const nlohmann::json& entry, const char* key) {
        const auto found = entry.find(key);
        return found != entry.end() ? Text(*found, "id") : std::string();
    };
    IncomingRequests out;
    for (const auto& entry : *data) {
        if (!entry.is_object()) {
            ++out.unreadable;
            continue;
        }
        IncomingRequest request{idOf(entry, "application"), idOf(entry, "from"),    idOf(entry, "to"),
                                Text(entry, "id"),          Text(entry, "message"), Text(entry, "data")};
        // The sender and the request id decide whether the entry is kept; an empty application,
        // addressee, message or data does not reject it.
        if (!IsSocialId(request.from) || !IsSocialId(request.id)) {
            ++out.unreadable;
            continue;
        }
        out.requests.push_back(std::move(request));
    }
    return out;
}

FriendLevelsReply SocialReplies::ParseFriendsLevels(std::string_view reply) {
    FriendLevelsReply out;
    reply = Trim(reply);
    if (reply.empty() || reply == "NoData") {
        return out;
    }
    std::size_t start = 0;
    // "11,5-22,7-" gives (11, 5) and (22, 7); start then equals the size, the entry is empty and
    // the loop ends cleanly. The <= lets that last empty piece be seen. An empty piece in the
    // middle, as in "11,5--22,7", has no comma, so it sets malformed and ends the list with the
    // first entry kept.
    while (start <= reply.size()) {
        const std::size_t end = std::min(reply.find('-', start), reply.size());
        const std::string_view entry = reply.substr(start, end - start);
        if (entry.empty() && end == reply.size()) {
            break; // a trailing separator
        }
        const std::size_t comma = entry.find(',');
        if (comma == std::string_view::npos) {
            out.malformed = true;
            break;
        }
        const std::string_view rest = entry.substr(comma + 1);
        // The level ends at a second comma, so "11,5,x" still reads as level 5.
        out.entries.push_back({std::string(entry.substr(0, comma)), std::string(rest.substr(0, rest.find(',')))});
        start = end + 1;
    }
    return out;
}

bool SocialReplies::SubmissionAccepted(std::string_view reply) noexcept {
    return Trim(reply) == "success~";
}

bool SocialReplies::ReadCancelled(std::string_view raw) {
    const nlohmann::json document = Parse(raw);
    if (document.is_discarded() || !document.is_object()) {
        return false;
    }
    const auto found = document.find("cancelled");
    if (found == document.end()) {
        return false;
    }
    // Other types, such as the number 1, count as not cancelled.
    if (found->is_boolean()) {
        return found->get<bool>();
    }
    if (found->is_string()) {
        const std::string text = found->get<std::string>();
        return text == "true" || text == "1";
    }
    return false;
}

} // namespace Korvani::Plinthra
