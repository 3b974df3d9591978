// Achievement progress and rewards. For now it keeps the progress the board reports per achievement group;
// the achievement table, the save entries and the rewards join it with the map's achievements.
#pragma once

#include "frame/Singleton.h"

#include <map>

namespace Korvani::Plinthra {

class AchievementManager : public Singleton<AchievementManager> {
public:
    // Groups 1, 3, 7 and 8 take `num` as their progress; the others add it.
    void UpdateProgress(int group, int num);
    [[nodiscard]] int Progress(int group) const;

private:
    friend class Singleton<AchievementManager>;
    AchievementManager() = default;
    std::map<int, int> m_progress;
};

} // namespace Korvani::Plinthra
