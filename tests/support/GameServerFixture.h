// The game server's player-data paths on top of TestHttpsServer: saves kept per account id (or, without
// one, per device id), and check, fetch, upload, delete and undelete answered as the game expects. Each
// path can be told to fail (HTTP 500), stall past the client's time-out, answer garbage, or answer a
// given text.
#pragma once

#include "support/TestHttpsServer.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Plinthra::Test {

class GameServerFixture {
public:
    enum class Route { Check, Fetch, Upload, Delete, Undelete };
    enum class Mode { Normal, Fail, Stall, Garbage };

    GameServerFixture();

    [[nodiscard]] TestHttpsServer& server() noexcept { return m_server; }
    [[nodiscard]] std::string BaseUrl() const { return m_server.BaseUrl(); }
    [[nodiscard]] const std::string& CaFile() const noexcept { return m_server.CaFile(); }

    // "facebookId:ID", "appleUserId:ID", "googleUserId:ID" or "uId:ID": how a save is keyed.
    [[nodiscard]] static std::string Key(const std::string& field, const std::string& id) { return field + ":" + id; }
    // The key a request names: its account field when it has one, else its device id.
    [[nodiscard]] static std::string KeyOf(const RecordedRequest& request);

    // Stores a save (the bytes of a save file) under `key`.
    void PutSave(const std::string& key, const std::string& saveBytes);
    // The bytes of the save stored under `key`, decoded from the cloud copy.
    [[nodiscard]] std::optional<std::string> SaveBytes(const std::string& key) const;
    [[nodiscard]] bool HasSave(const std::string& key) const;
    // The check reply's take-my-copy flag.
    void SetTakeMyCopy(bool take);

    void SetMode(Route route, Mode mode);
    // Answers exactly `body` with status 200 on that path until cleared with nullopt.
    void SetRawReply(Route route, std::optional<std::string> body);

    // The ranking's GET paths: the level and score submissions answer "success~" with a line break, and
    // the friends' levels list the levels set here for the ids asked for ("NoData" when none is known).
    // A raw reply replaces the answer of that path (its path without the query) until cleared.
    void SetFriendLevel(const std::string& id, int level);
    // The friends' scores of one level answer the scores set here for the ids asked for ("NoData" when none).
    void SetFriendScore(int level, const std::string& id, int score);
    void SetRankingReply(const std::string& path, std::optional<std::string> body);
    // The ranking's paths answer this much later (none by default; Clear() takes it back).
    void SetRankingDelay(std::chrono::milliseconds delay);
    [[nodiscard]] std::vector<RecordedRequest> RankingRequests(const std::string& path) const;
    // NetworkConfig's ranking addresses without their queries.
    [[nodiscard]] static std::string SubmitLevelRoute();
    [[nodiscard]] static std::string SubmitScoreRoute();
    [[nodiscard]] static std::string FriendsLevelRoute();
    [[nodiscard]] static std::string FriendsScoreRoute();

    [[nodiscard]] bool IsDeleted(const std::string& key) const;
    // Requests on that path since the fixture was made or last cleared.
    [[nodiscard]] std::vector<RecordedRequest> Requests(Route route) const;
    [[nodiscard]] std::size_t RequestCount() const;
    // Back to a server without saves, switches or requests; keeps its address and certificate.
    void Clear();

    // The cloud copy encoding: Base64 of the gzip stream.
    [[nodiscard]] static std::string Encode(const std::string& bytes);
    [[nodiscard]] static std::optional<std::string> Decode(const std::string& blob);

    static constexpr const char* kGarbage = "<html>502 bad gateway</html>";

private:
    void Register(Route route, Mode mode);
    Reply Answer(Route route, const RecordedRequest& request);
    Reply AnswerRanking(const std::string& path, const RecordedRequest& request);
    void RegisterRanking(std::chrono::milliseconds delay);

    TestHttpsServer m_server;
    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_saves; // key -> cloud copy (Base64 of gzip)
    std::set<std::string> m_deleted;
    std::map<Route, Mode> m_modes;
    std::map<Route, std::string> m_raw;
    std::map<std::string, int> m_friendLevels;
    std::map<std::pair<int, std::string>, int> m_friendScores;
    std::map<std::string, std::string> m_rankingRaw;
    bool m_takeMyCopy = false;
    std::size_t m_requestBase = 0;
};

} // namespace Plinthra::Test
