/*
 * Plays the game's server for tests, with canned routes on a local HTTP server. Save routes are
 * answered by Answer from blobs stored per account key, ranking routes by AnswerRanking from
 * tables of friends' levels and scores; raw replies and modes set by a test override both or, for
 * modes, the save routes alone. The handlers and the methods that change or read this data share
 * m_lock. Delays belong to a route's registration, so changing one means registering the route
 * again. Clear empties the data and moves m_requestBase, the point in the server's request log
 * from which requests are counted.
 */
#include "support/GameServerFixture.h"

#include "frame/NetworkConfig.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace Plinthra::Test {
namespace {
// Longer than the client's time-outs (5 s, the upload 10 s).
constexpr std::chrono::milliseconds kStall{10'500};

// The same paths serve for registering a route and for filtering the request log, so the two
// cannot drift apart.
const char* PathOf(GameServerFixture::Route route) {
    switch (route) {
    case GameServerFixture::Route::Check:
        return NetworkConfig::CheckUserDataByUIDPath;
    case GameServerFixture::Route::Fetch:
        return NetworkConfig::GetUserDataPath;
    case GameServerFixture::Route::Upload:
        return NetworkConfig::UpdateUserDataPath;
    case GameServerFixture::Route::Delete:
        return NetworkConfig::DeleteAccountPath;
    case GameServerFixture::Route::Undelete:
        return NetworkConfig::UndeleteAccountPath;
    }
    return "";
}
} // namespace

GameServerFixture::GameServerFixture() {
    for (Route route : {Route::Check, Route::Fetch, Route::Upload, Route::Delete, Route::Undelete}) {
        Register(route, Mode::Normal);
    }
    RegisterRanking({});
}

// Also called to change the delay, so it counts on a new registration taking the place of the
// earlier one for the same path. The handler keeps its own copy of `path`, since the list looped
// over is gone when a request arrives.
void GameServerFixture::RegisterRanking(std::chrono::milliseconds delay) {
    for (const std::string& path : {SubmitLevelRoute(), SubmitScoreRoute(), FriendsLevelRoute(), FriendsScoreRoute()}) {
        m_server.Get(
            path, [this, path](const RecordedRequest& request) { return AnswerRanking(path, request); }, delay);
    }
}

void GameServerFixture::SetRankingDelay(std::chrono::milliseconds delay) {
    RegisterRanking(delay);
}

// Cuts the query template off, because routes and recorded requests are matched by bare path.
// Without a '?', find gives npos and substr returns the whole path.
std::string GameServerFixture::SubmitLevelRoute() {
    const std::string path = NetworkConfig::SubmitLevelPath;
    return path.substr(0, path.find('?'));
}
std::string GameServerFixture::SubmitScoreRoute() {
    const std::string path = NetworkConfig::SubmitScorePath;
    return path.substr(0, path.find('?'));
}
// Friends' levels come from GetRankListPath, while the scores of one level come from
// GetLevelRankListPath below; the two are easily swapped.
std::string GameServerFixture::FriendsLevelRoute() {
    const std::string path = NetworkConfig::GetRankListPath;
    return path.substr(0, path.find('?'));
}

std::string GameServerFixture::FriendsScoreRoute() {
    const std::string path = NetworkConfig::GetLevelRankListPath;
    return path.substr(0, path.find('?'));
}

void GameServerFixture::SetFriendScore(int level, const std::string& id, int score) {
    std::lock_guard lock(m_lock);
    m_friendScores[{level, id}] = score;
}

void GameServerFixture::SetFriendLevel(const std::string& id, int level) {
    std::lock_guard lock(m_lock);
    m_friendLevels[id] = level;
}

// A raw body replaces the computed reply of that path until nullopt removes it or Clear runs.
void GameServerFixture::SetRankingReply(const std::string& path, std::optional<std::string> body) {
    std::lock_guard lock(m_lock);
    if (body) {
        m_rankingRaw[path] = std::move(*body);
    } else {
        m_rankingRaw.erase(path);
    }
}

std::vector<RecordedRequest> GameServerFixture::RankingRequests(const std::string& path) const {
    std::size_t base = 0;
    {
        std::lock_guard lock(m_lock);
        base = m_requestBase;
    }
    std::vector<RecordedRequest> matching;
    // `all` is a copy of the server's log, so moving entries out of it leaves the log whole for
    // later calls.
    auto all = m_server.Requests();
    for (std::size_t i = base; i < all.size(); ++i) {
        if (all[i].path == path) {
            matching.push_back(std::move(all[i]));
        }
    }
    return matching;
}

// With friend levels a = 12 and c = 7, the ids "a-b-c" give "a,12-c,7": unknown friends are left
// out, and if none is known the reply is "NoData". Submits get a fixed success text and do not
// change the friend tables.
Reply GameServerFixture::AnswerRanking(const std::string& path, const RecordedRequest& request) {
    std::lock_guard lock(m_lock);
    if (auto raw = m_rankingRaw.find(path); raw != m_rankingRaw.end()) {
        return Reply{200, raw->second};
    }
    if (path != FriendsLevelRoute() && path != FriendsScoreRoute()) {
        return Reply{200, "success~\n"};
    }
    const bool scores = path == FriendsScoreRoute();
    const int level = scores ? std::atoi(request.Field("level").c_str()) : 0;
    std::string reply;
    const std::string ids = request.Field("ids");
    for (std::size_t start = 0; start < ids.size();) {
        // The last id has no dash after it, so npos is cut to the string's length; `start` then
        // passes the end and stops the loop. An id that itself contains a dash would be split.
        const std::size_t end = std::min(ids.find('-', start), ids.size());
        const std::string id = ids.substr(start, end - start);
        std::optional<int> value;
        if (!scores) {
            if (auto found = m_friendLevels.find(id); found != m_friendLevels.end()) {
                value = found->second;
            }
        } else if (auto found = m_friendScores.find({level, id}); found != m_friendScores.end()) {
            value = found->second;
        }
        if (value) {
            reply += (reply.empty() ? "" : "-") + id + "," + std::to_string(*value);
        }
        start = end + 1;
    }
    return Reply{200, reply.empty() ? "NoData" : reply};
}

// The first non-empty platform id wins and uId is the fallback, so a request carrying both reads
// and writes the platform account's save. A save put under the uId key is not found by such a
// request.
std::string GameServerFixture::KeyOf(const RecordedRequest& request) {
    for (const char* field : {"facebookId", "appleUserId", "googleUserId"}) {
        if (std::string id = request.Field(field); !id.empty()) {
            return Key(field, id);
        }
    }
    return Key("uId", request.Field("uId"));
}

// The mode is stored under the lock for Answer to read, but the stall is a delay given to the
// server here. Setting m_modes alone would therefore neither start nor end a stall.
void GameServerFixture::Register(Route route, Mode mode) {
    {
        std::lock_guard lock(m_lock);
        m_modes[route] = mode;
    }
    m_server.Post(
        PathOf(route), [this, route](const RecordedRequest& request) { return Answer(route, request); },
        mode == Mode::Stall ? kStall : std::chrono::milliseconds{});
}

void GameServerFixture::SetMode(Route route, Mode mode) {
    Register(route, mode);
}

void GameServerFixture::SetRawReply(Route route, std::optional<std::string> body) {
    std::lock_guard lock(m_lock);
    if (body) {
        m_raw[route] = std::move(*body);
    } else {
        m_raw.erase(route);
    }
}

// Checked in order: Fail and Garbage first, then a raw reply, then the stored data. The first
// three return early, so an upload answered by them saves nothing. Stall falls through to the
// normal answer, so a stalled upload still stores its blob.
Reply GameServerFixture::Answer(Route route, const RecordedRequest& request) {
    std::lock_guard lock(m_lock);
    switch (m_modes[route]) {
    case Mode::Fail:
        return Reply{500, "server error"};
    case Mode::Garbage:
        return Reply{200, kGarbage, "text/html"};
    case Mode::Stall:
    case Mode::Normal:
        break;
    }
    if (auto raw = m_raw.find(route); raw != m_raw.end()) {
        return Reply{200, raw->second};
    }
    const std::string key = KeyOf(request);
    auto stored = m_saves.find(key);
    switch (route) {
    case Route::Check: {
        if (stored == m_saves.end()) {
            return Reply{200, "-1"};
        }
        // Stays 0 when the blob does not decode, is not a JSON object or has no integer level.
        // Parsing with exceptions off gives a discarded value, which is_object rejects.
        int level = 0;
        if (auto bytes = Decode(stored->second)) {
            auto save = nlohmann::json::parse(*bytes, nullptr, false);
            if (save.is_object() && save.contains("level") && save["level"].is_number_integer()) {
                level = save["level"].get<int>();
            }
        }
        // Here userData is a flag, 1 or 0, set through SetTakeMyCopy; in the Fetch reply the same
        // field carries the save blob.
        nlohmann::json record = {{"level", level}, {"activity", 0}, {"userData", m_takeMyCopy ? 1 : 0}};
        return Reply{200, record.dump(), "application/json"};
    }
    case Route::Fetch: {
        if (stored == m_saves.end()) {
            return Reply{200, "-1"};
        }
        nlohmann::json record = {{"mapData", ""}, {"taskData", ""}, {"userData", stored->second}};
        return Reply{200, record.dump(), "application/json"};
    }
    // The blob is stored as received, without a check that it decodes. An empty one is refused
    // with 400 and leaves the earlier save in place.
    case Route::Upload: {
        const std::string blob = request.Field("userdata");
        if (blob.empty()) {
            return Reply{400, "no userdata"};
        }
        m_saves[key] = blob;
        return Reply{200, "1"};
    }
    // Only marks the account: its save stays stored, and Check and Fetch go on answering from it.
    case Route::Delete:
        m_deleted.insert(key);
        return Reply{200, "1"};
    case Route::Undelete:
        m_deleted.erase(key);
        return Reply{200, "1"};
    }
    return Reply{404, ""};
}

// Takes plain save bytes and packs them as an upload would arrive, so Check and Fetch treat both
// alike.
void GameServerFixture::PutSave(const std::string& key, const std::string& saveBytes) {
    std::lock_guard lock(m_lock);
    m_saves[key] = Encode(saveBytes);
}

// Gives nullopt both for a missing save and for one that does not decode; HasSave tells the two
// apart.
std::optional<std::string> GameServerFixture::SaveBytes(const std::string& key) const {
    std::lock_guard lock(m_lock);
    auto stored = m_saves.find(key);
    return stored == m_saves.end() ? std::nullopt : Decode(stored->second);
}

bool GameServerFixture::HasSave(const std::string& key) const {
    std::lock_guard lock(m_lock);
    return m_saves.contains(key);
}

void GameServerFixture::SetTakeMyCopy(bool take) {
    std::lock_guard lock(m_lock);
    m_takeMyCopy = take;
}

bool GameServerFixture::IsDeleted(const std::string& key) const {
    std::lock_guard lock(m_lock);
    return m_deleted.contains(key);
}

// Counts requests to every path, ranking included, since the last Clear.
std::size_t GameServerFixture::RequestCount() const {
    std::lock_guard lock(m_lock);
    return m_server.RequestCount() - m_requestBase;
}

// Register takes m_lock itself, so the routes are reset before this method locks it.
void GameServerFixture::Clear() {
    for (Route route : {Route::Check, Route::Fetch, Route::Upload, Route::Delete, Route::Undelete}) {
        Register(route, Mode::Normal);
    }
    RegisterRanking({});
    std::lock_guard lock(m_lock);
    m_saves.clear();
    m_deleted.clear();
    m_raw.clear();
    m_friendLevels.clear();
    m_friendScores.clear();
    m_rankingRaw.clear();
    m_takeMyCopy = false;
    // The server's log is not emptied; its length becomes the new base. After 12 old requests and
    // 3 new ones, RequestCount gives 15 - 12 = 3 and Requests starts at index 12.
    m_requestBase = m_server.RequestCount();
}

std::vector<RecordedRequest> GameServerFixture::Requests(Route route) const {
    std::size_t base = 0;
    {
        std::lock_guard lock(m_lock);
        base = m_requestBase;
    }
    std::vector<RecordedRequest> matching;
    auto all = m_server.Requests();
    for (std::size_t i = base; i < all.size(); ++i) {
        RecordedRequest& request = all[i];
        if (request.path == PathOf(route)) {
            matching.push_back(std::move(request));
        }
    }
    return matching;
}

// Gzip first, then Base64; Decode must undo them in the opposite order. If compression fails, the
// result is the encoding of an empty string.
std::string GameServerFixture::Encode(const std::string& bytes) {
    return Engine::Base64::Encode(Engine::Gzip::Compress(bytes).value_or(std::string()));
}

// Text that is not valid Base64 gives nullopt before gzip is tried.
std::optional<std::string> GameServerFixture::Decode(const std::string& blob) {
    auto packed = Engine::Base64::Decode(blob);
    if (!packed) {
        return std::nullopt;
    }
    return Engine::Gzip::Decompress(*packed);
}

} // namespace Plinthra::Test
