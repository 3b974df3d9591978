// The achievement groups: each group's current row of the achievement table with its counter, kept in the
// save as "rowId_progress_shown" under the group number; progress from the board and the map, claims of the
// rewards and the done toasts' bookkeeping. Lives across scene loads.
#pragma once

#include "frame/SceneSingleton.h"
#include "frame/datatable/DRAchievement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvani::Plinthra {

// One group's current achievement.
struct AchievementData {
    DRAchievement config;
    std::int64_t progress = 0;
    bool show = false; // the done toast has announced this row

    // The target count; a target that is not a number never completes.
    [[nodiscard]] std::int64_t Target() const;
    // Progress over the target, not capped at 1.
    [[nodiscard]] float GetProgress() const;
    [[nodiscard]] bool Done() const { return progress >= Target(); }
};

class AchievementManager : public SceneSingleton<AchievementManager> {
public:
    using Entry = std::shared_ptr<AchievementData>;

    // Builds the groups from the table and the save, once per run.
    void Init() override;
    [[nodiscard]] Entry CreateCurrentDataByGroup(int group, int defaultId);
    // Groups 1, 3, 7 and 8 take `num` as their counter; the others add it.
    void UpdateProgress(int group, std::int32_t num);
    // Grants the reward of a done achievement and moves its group on; false when nothing was granted.
    bool GetReward(const Entry& data);
    // The group's current row has been announced.
    void ShowTip(int group);

    [[nodiscard]] static std::string GetIconName(int group);
    [[nodiscard]] static std::string GetRewardIconName(int rewardId);
    [[nodiscard]] Entry GetCurrentDataByGroup(int group) const;
    // Entries whose counter has reached the target, announced or not.
    [[nodiscard]] int GetDownCount() const;
    // The first done entry not yet announced, or none.
    [[nodiscard]] Entry GetNotShowAchievement() const;
    [[nodiscard]] std::vector<Entry>& CurrentAchievement() noexcept { return _currentAchievement; }

    // The counter of a listed group, 0 when the group has no entry.
    [[nodiscard]] std::int64_t Progress(int group) const;

    // A group's value in the save: its current row, its counter and whether the row was announced.
    struct SavedValue {
        int rowId = 0;
        std::int64_t progress = 0;
        bool shown = false;
    };
    // The group's saved value when it reads as three numbers; none otherwise. A counter below zero reads as 0.
    [[nodiscard]] static std::optional<SavedValue> ReadSaved(const std::string& text);
    [[nodiscard]] static std::string SavedText(const SavedValue& value);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] const DRAchievement* Row(int id) const;
    void WriteSaved(int group, const SavedValue& value);
    static void FireRefresh();

    std::optional<std::map<int, std::vector<DRAchievement>>> config;
    std::vector<Entry> _currentAchievement;
};

} // namespace Korvani::Plinthra
