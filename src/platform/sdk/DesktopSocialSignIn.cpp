/*
 * Plays a social network out of one shared state: the configured account, a login flag and two
 * friend lists stored as JSON text. Requests are posted to a later frame, and their outcome is
 * decided there from the state as it is then, not as it was at the call. LogIn fills the lists
 * from the friends file, and Graph pastes them into its answers. Without a login, Graph and
 * SendAppRequest answer with an error.
 */
#include "platform/sdk/DesktopSocialSignIn.h"

#include "platform/sdk/LaterFrame.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace Engine {
namespace {
// One entry as the graph writes a user: the picture's address nested under "picture"."data"."url".
nlohmann::json GraphUser(const std::string& id, const std::string& name, const std::string& picture) {
    return {{"id", id}, {"name", name}, {"picture", {{"data", {{"url", picture}}}}}};
}

// Rebuilds the list entry by entry, so extra members of the file do not reach the answers. Entries
// that are not objects are skipped, and anything but an array gives [].
nlohmann::json GraphList(const nlohmann::json& entries) {
    nlohmann::json out = nlohmann::json::array();
    if (!entries.is_array()) {
        return out;
    }
    for (const auto& entry : entries) {
        if (!entry.is_object()) {
            continue;
        }
        // A missing or non-string member becomes an empty string. An entry {"id":7,"name":"Ann"}
        // therefore keeps its name but gets an empty id and picture.
        auto text = [&entry](const char* key) {
            const auto found = entry.find(key);
            return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        out.push_back(GraphUser(text("id"), text("name"), text("picture")));
    }
    return out;
}

// The friends file's two lists in graph form, or nothing when the file is missing, too large or not JSON.
std::optional<std::pair<std::string, std::string>> ReadFriendsFile(const std::string& file) {
    std::error_code error;
    // This overload reports a missing file through `error` instead of throwing. The size is known
    // before any content is read, so an oversized file is never loaded.
    const auto size = std::filesystem::file_size(file, error);
    if (file.empty() || error || size > DesktopSocialSignIn::kMaxFriendsFileBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    // The iterators read the buffer directly and leave the stream's state alone, so `in` is false
    // here when the open failed, not because the end was reached. Parsing runs without exceptions
    // and marks bad text as discarded.
    if (!in || document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    const auto friends = document.find("friends");
    const auto invitable = document.find("invitable");
    // An absent list is passed on as null and comes out as "[]", so a file holding just {} is
    // still accepted.
    return std::make_pair(GraphList(friends != document.end() ? *friends : nlohmann::json()).dump(),
                          GraphList(invitable != document.end() ? *invitable : nlohmann::json()).dump());
}
} // namespace

DesktopSocialSignIn::DesktopSocialSignIn(SdkAccount account) : m_state(std::make_shared<State>()) {
    m_state->account = std::move(account);
}

void DesktopSocialSignIn::Init(InitCallback onInitialised, HideCallback /*onHideGame*/) {
    // Capturing the shared state instead of `this` keeps the flag valid to write even if the
    // object is gone by then.
    LaterFrame::Post([state = m_state, done = std::move(onInitialised)] {
        state->initialised = true;
        if (done) {
            done();
        }
    });
}

std::string DesktopSocialSignIn::UserId() const {
    return m_state->loggedIn ? m_state->account.id : std::string();
}

std::string DesktopSocialSignIn::AccessToken() const {
    return m_state->loggedIn ? m_state->account.token : std::string();
}

void DesktopSocialSignIn::LogIn(const std::vector<std::string>& /*readPermissions*/, LoginCallback callback) {
    LaterFrame::Post([state = m_state, done = std::move(callback)] {
        SocialLoginResult result;
        // Declared ahead of the chain so that a condition can both fill and test it, which leaves
        // the file unread when no account id is set.
        std::optional<std::pair<std::string, std::string>> lists;
        if (state->account.id.empty()) {
            result.error = "no social account is configured on this desktop";
        } else if (lists = ReadFriendsFile(state->account.friendsFile); !lists) {
            result.error = "the configured friends file cannot be read";
        } else {
            // Reached only after both checks passed, so a refused login leaves the stored lists
            // untouched. The file is read again at each login, which is when edits to it show up.
            state->friendsJson = std::move(lists->first);
            state->invitableJson = std::move(lists->second);
            state->loggedIn = true;
            result.loggedIn = true;
            result.userId = state->account.id;
            result.accessToken = state->account.token;
        }
        if (done) {
            done(result);
        }
    });
}

void DesktopSocialSignIn::LogOut() {
    // Takes effect on a later frame; until then IsLoggedIn and the getters still report the
    // account.
    LaterFrame::Post([state = m_state] { state->loggedIn = false; });
}

void DesktopSocialSignIn::Graph(const std::string& path, GraphMethod method, GraphCallback callback) {
    LaterFrame::Post([state = m_state, path, method, done = std::move(callback)] {
        GraphResult result;
        // Reduces the path to a bare route: "/me/friends?limit=5" becomes "me/friends". Without a
        // '?', find returns npos and substr keeps the whole path. The query has no influence on
        // the answer.
        std::string route = path.substr(0, path.find('?'));
        if (!route.empty() && route.front() == '/') {
            route.erase(0, 1);
        }
        // The order matters: the login test precedes every route, and Delete is answered before
        // the route is looked at, so it succeeds for any path and changes nothing.
        if (!state->loggedIn) {
            result.error = "not logged in";
        } else if (method == GraphMethod::Delete) {
            result.rawText = R"({"success":true})";
        } else if (route == "me") {
            result.rawText = GraphUser(state->account.id, state->account.name, {}).dump();
        } else if (route == "me/friends") {
            // The list is already JSON text, so it is inserted as it stands; dumping it as a
            // string would quote it. Its initial "[]" is valid here as well.
            result.rawText = R"({"data":)" + state->friendsJson + "}";
        } else if (route == "me/invitable_friends") {
            result.rawText = R"({"data":)" + state->invitableJson + "}";
        } else if (route == "me/apprequests") {
            result.rawText = R"({"data":[]})";
        } else {
            result.error = "unknown graph path";
        }
        if (done) {
            done(result);
        }
    });
}

void DesktopSocialSignIn::SendAppRequest(const AppRequest& request, AppRequestCallback callback) {
    LaterFrame::Post([state = m_state, to = request.to, done = std::move(callback)] {
        AppRequestResult result;
        if (!state->loggedIn) {
            result.error = "not logged in";
        } else {
            // The counter rises before use, so the first request is "1" and the next "2". Refused
            // requests use up no number, and counting restarts with each new object.
            result.rawText = nlohmann::json{{"request", std::to_string(++state->requestCount)}, {"to", to}}.dump();
        }
        if (done) {
            done(result);
        }
    });
}

} // namespace Engine
