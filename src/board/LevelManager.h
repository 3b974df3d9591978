// Reads a level's file through the level table and maps it onto a LevelData record; also keeps the friends'
// scores per level for the ranking. A scene singleton that survives scene loads.
#pragma once

#include "board/LevelData.h"
#include "frame/SceneSingleton.h"
#include "platform/net/Http.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {

struct LevelRankData {
    std::string id; // the player's id
    int score = 0;
};

class LevelManager : public SceneSingleton<LevelManager> {
public:
    void Init() override;

    // The level whose level-table row id is `levelId`, read from the file numbered by the row's Level column.
    // nullopt, with an error line, when the row, the file or a usable record is missing.
    [[nodiscard]] std::optional<LevelData> LoadLevel(int levelId);
    // Number of rows of the level table, 0 before it is loaded.
    [[nodiscard]] int GetMaxLevel() const;

    // The asset key of level file `fileNumber`.
    [[nodiscard]] static std::string LevelFileKey(int fileNumber);
    // Reads and checks level file `fileNumber`; a missing or broken file is logged with its key and refused.
    [[nodiscard]] static std::optional<LevelData> LoadLevelFile(int fileNumber);

    [[nodiscard]] std::map<int, std::vector<LevelRankData>>& RankData() noexcept { return m_rankData; }

    // The friends' scores are given up when they take longer; the input mask is held meanwhile.
    static constexpr float kFriendsScoreGiveUp = 2.3f;
    // Asks the game server for the friends' scores of `level` and files them in RankData(); `callback` runs
    // when they arrive, when the request fails or when it is given up. At once when logged out, unlinked or
    // without friends.
    void GetFriendsScore(int level, std::function<void()> callback);
    // Gives up a friends' score request still waiting for its answer, then runs `callback` (when given);
    // nothing while none waits.
    void GetFriendsScoreCallFail(const std::function<void()>& callback);
    // Highest score first.
    void SortLevelScoreData(int level);
    void ClearRankData() { m_rankData.clear(); }
    [[nodiscard]] bool GetRankSuccess() const noexcept { return getRankSuccess; }
    [[nodiscard]] bool IsFriendsScorePending() const noexcept { return m_scoreRunning; }

private:
    void OnFriendsScore(int level, const Engine::HttpResponse& response, const std::function<void()>& callback);

    std::map<int, std::vector<LevelRankData>> m_rankData;
    bool getRankSuccess = false;
    bool m_scoreRunning = false;
    Engine::HttpHandle m_scoreRequest;
    // Counts requests, so a give-up only ever stops the request it was set for.
    int m_scoreGeneration = 0;
};

} // namespace Korvani::Plinthra
