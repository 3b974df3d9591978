// The player's booster stock, kept in the save: counts by booster id and the boosters unlocked so far, each
// unlocking once at its level with its first free ones.
#pragma once

#include "frame/Singleton.h"

namespace Korvani::Plinthra {

class BoosterManager : public Singleton<BoosterManager> {
public:
    [[nodiscard]] bool IsBoosterUnlock(int id) const;
    // Unlocks every booster whose unlock level `level` has reached; with `showForm`, those unlocking at the
    // level being played queue their unlock notice.
    void UnlockBooster(int level, bool showForm);
    // Adds `num` (a negative amount spends) to the count, which never goes below 0.
    void AddBooster(int id, int num);
    [[nodiscard]] int GetBoosterCount(int id) const;

private:
    friend class Singleton<BoosterManager>;
    BoosterManager() = default;
};

} // namespace Korvani::Plinthra
