#include "map/AchievementManager.h"

namespace Korvani::Plinthra {

void AchievementManager::UpdateProgress(int group, int num) {
    const bool setsValue = group == 1 || group == 3 || group == 7 || group == 8;
    int& progress = m_progress[group];
    progress = setsValue ? num : progress + num;
}

int AchievementManager::Progress(int group) const {
    auto it = m_progress.find(group);
    return it != m_progress.end() ? it->second : 0;
}

} // namespace Korvani::Plinthra
