// Reads a level's file through the level table and maps it onto a LevelData record; also keeps the friends'
// scores per level for the ranking. A scene singleton that survives scene loads.
#pragma once

#include "board/LevelData.h"
#include "frame/SceneSingleton.h"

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

private:
    std::map<int, std::vector<LevelRankData>> m_rankData;
};

} // namespace Korvani::Plinthra
