/*
 * Keeps at most one live entry per achievement group in step with a text value in the save, and
 * pays that entry's reward when its counter has reached the target. Init builds the list, taking
 * row and counter from the save or starting at the group's first row. UpdateProgress changes the
 * counter in the entry first and in the save after it. GetReward writes the next row id to the
 * save, swaps the listed entry for the one built from that value, and then pays. Both finish by
 * firing a refresh event. Until Init has found the table and the save, the list stays empty and
 * lookups by group find nothing.
 */
#include "map/AchievementManager.h"

#include "board/BoosterManager.h"
#include "forms/UIExtension.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "map/LifeManager.h"
#include "map/MapEvents.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/UserDataManager.h"

#include <charconv>
#include <string_view>

namespace Korvani::Plinthra {

namespace {

// Groups whose counter is replaced rather than added to: bits 1, 3, 7 and 8.
constexpr unsigned kSetGroups = 0x18a;

// The range test comes first because shifting a 32-bit value by a negative count or by 32 and more
// is undefined. Group 3 gives 0x18a >> 3 = 0x31, whose low bit is set; group 2 gives 0x62, whose
// low bit is clear.
bool SetsValue(int group) {
    return group >= 0 && group < 32 && ((kSetGroups >> group) & 1U) != 0;
}

// The whole text must be one number: "12" reads as 12, while "12a", " 12", an empty text and a
// value too large for T all give none.
template <class T> std::optional<T> ReadNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || at != end) {
        return std::nullopt;
    }
    return value;
}

std::shared_ptr<UserData> Save() {
    auto* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

} // namespace

// The largest value as fallback keeps Done() false for an unreadable target. GetProgress falls
// back to 0 instead, which leaves the bar empty and avoids a division by zero.
std::int64_t AchievementData::Target() const {
    return ReadNumber<std::int64_t>(config.ObjectAmount()).value_or(std::numeric_limits<std::int64_t>::max());
}

float AchievementData::GetProgress() const {
    const auto target = ReadNumber<std::int64_t>(config.ObjectAmount()).value_or(0);
    return target == 0 ? 0.0f : static_cast<float>(progress) / static_cast<float>(target);
}

void AchievementManager::OnCreated() {
    SceneSingleton::OnCreated();
    gameObject()->DontDestroyOnLoad();
}

void AchievementManager::Init() {
    // A filled config is the mark that the groups are built, so repeated calls cannot list a group
    // twice.
    if (config.has_value()) {
        return;
    }
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRAchievement>() : nullptr;
    auto save = Save();
    if (table == nullptr || table->Count() == 0 || save == nullptr) {
        // Built on a later call, once the table and the save are there.
        return;
    }
    config.emplace();
    for (const DRAchievement* row : table->GetAllDataRows()) {
        const int group = row->Group();
        if (!config->contains(group)) {
            (*config)[group];
            // The row id passed here is only a default for a group without a saved value; a saved
            // row wins. A finished group returns null and gets no entry.
            if (Entry entry = CreateCurrentDataByGroup(group, row->Id())) {
                // The entry must be in the list before UpdateProgress runs, since that method
                // finds it there by its group.
                _currentAchievement.push_back(entry);
                if (group == 7 || group == 8) {
                    entry->progress = save->Attendence();
                    UpdateProgress(group, save->Attendence());
                }
            }
        }
        (*config)[group].push_back(*row);
    }
}

// Cuts the text at each underscore: "12_40_1" gives row 12, counter 40, shown. Fewer than three
// parts give none, further parts are ignored, and a third part other than "1" counts as not shown.
std::optional<AchievementManager::SavedValue> AchievementManager::ReadSaved(const std::string& text) {
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    while (true) {
        const auto at = rest.find('_');
        // At the last part the position is npos, so substr takes all that remains.
        parts.push_back(rest.substr(0, at));
        if (at == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(at + 1);
    }
    if (parts.size() < 3) {
        return std::nullopt;
    }
    const auto rowId = ReadNumber<int>(parts[0]);
    const auto progress = ReadNumber<std::int64_t>(parts[1]);
    if (!rowId || !progress) {
        return std::nullopt;
    }
    if (*progress < 0) {
        // No play lowers a counter: an edited save keeps its row and starts the counter again.
        DebugUtils::LogError(DebugType::UserData,
                             "achievement value \"" + text + "\" has a negative counter; it counts from 0");
        return SavedValue{*rowId, 0, parts[2] == "1"};
    }
    return SavedValue{*rowId, *progress, parts[2] == "1"};
}

std::string AchievementManager::SavedText(const SavedValue& value) {
    return std::to_string(value.rowId) + "_" + std::to_string(value.progress) + "_" + (value.shown ? "1" : "0");
}

// Looks up by id alone. Callers compare the row's group themselves, because an id one past a
// group's last row may belong to another group.
const DRAchievement* AchievementManager::Row(int id) const {
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRAchievement>() : nullptr;
    return table != nullptr ? table->GetDataRow(id) : nullptr;
}

// Adds the group's value or overwrites it. Without a save the write is dropped silently.
void AchievementManager::WriteSaved(int group, const SavedValue& value) {
    if (auto save = Save()) {
        save->Achievement()[std::to_string(group)] = SavedText(value);
    }
}

// The saved value decides first, then defaultId. Null means that the group is finished, that there
// is no save, or that no row of this group could be found to start from.
AchievementManager::Entry AchievementManager::CreateCurrentDataByGroup(int group, int defaultId) {
    auto save = Save();
    if (save == nullptr) {
        return nullptr;
    }
    const std::string key = std::to_string(group);
    if (auto it = save->Achievement().find(key); it != save->Achievement().end()) {
        const auto saved = ReadSaved(it->second);
        if (saved.has_value()) {
            const DRAchievement* row = Row(saved->rowId);
            // A row of no group or of another group marks a finished group: its last row plus one.
            if (row == nullptr || row->Group() != group) {
                return nullptr;
            }
            return std::make_shared<AchievementData>(AchievementData{*row, saved->progress, saved->shown});
        }
        DebugUtils::LogError(DebugType::UserData, "achievement " + key + ": unreadable saved value \"" + it->second +
                                                      "\", the group starts again at its first row");
        if (defaultId <= 0) {
            // Claims pass -1: the group's first row is its first row in table order.
            auto* tables = GameEntry::DataTable;
            const auto* table = tables != nullptr ? tables->GetDataTable<DRAchievement>() : nullptr;
            for (const DRAchievement* row :
                 table != nullptr ? table->GetAllDataRows() : std::vector<const DRAchievement*>{}) {
                if (row->Group() == group) {
                    defaultId = row->Id();
                    break;
                }
            }
        }
    }
    const DRAchievement* row = defaultId > 0 ? Row(defaultId) : nullptr;
    if (row == nullptr || row->Group() != group) {
        return nullptr;
    }
    // A fresh start is written at once, so the save holds a value for the group before any
    // progress arrives.
    WriteSaved(group, {defaultId, 0, false});
    return std::make_shared<AchievementData>(AchievementData{*row, 0, false});
}

void AchievementManager::UpdateProgress(int group, std::int32_t num) {
    const Entry entry = GetCurrentDataByGroup(group);
    if (entry == nullptr) {
        return;
    }
    // With the counter at 40 and num 3, group 2 goes to 43 and group 3 goes to 3. The sum is made
    // in 64 bits, so it can pass the 32-bit range of num.
    entry->progress = SetsValue(group) ? num : entry->progress + num;
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    const std::string key = std::to_string(group);
    auto it = save->Achievement().find(key);
    std::optional<SavedValue> saved = it != save->Achievement().end() ? ReadSaved(it->second) : std::nullopt;
    // A save replaced during the run (a restored cloud copy) may lack the value: the entry rebuilds it.
    SavedValue value = saved.value_or(SavedValue{entry->config.Id(), 0, entry->show});
    // Only the counter is replaced; row id and shown flag stay as the save has them, so a mark set
    // by ShowTip survives later progress.
    value.progress = entry->progress;
    WriteSaved(group, value);
    FireRefresh();
}

// All refusals come before the first write, so a refused claim leaves entry and save untouched and
// can be tried again.
bool AchievementManager::GetReward(const Entry& data) {
    auto save = Save();
    // Only the group's listed entry pays: an entry already claimed (a second tap) must not pay again.
    if (data == nullptr || save == nullptr || !data->Done() || GetCurrentDataByGroup(data->config.Group()) != data) {
        return false;
    }
    const DRAchievement& row = data->config;
    // Lives added during an unlimited period would be lost: the reward waits until they can be taken.
    if (row.Reward() == 3 && (save->Life() >= Config::LifeTotal || save->UnlimitedLife())) {
        (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::DialogForm, std::any(TextId::kLivesAlreadyFull));
        return false;
    }
    const int group = row.Group();
    // The claim is in the save before the reward, so the same row can never pay twice.
    WriteSaved(group, {row.Id() + 1, data->progress, false});
    // The old entry leaves the list before its successor joins, so a lookup by group cannot find
    // the claimed row.
    std::erase(_currentAchievement, data);
    // Needs the value written above: it names the row to load. A claim of row 12 at counter 50
    // saves "13_50_0", so row 13 starts at 50. If row 13 is not in this group, null comes back and
    // the group drops off the list.
    if (Entry next = CreateCurrentDataByGroup(group, -1)) {
        _currentAchievement.push_back(next);
    }
    // Ids above 1000 are passed on as booster ids, so 1001 is a booster while 1000 matches no
    // branch.
    if (row.Reward() > 1000) {
        BoosterManager::Instance()->AddBooster(row.Reward(), row.RewardAmount());
    } else if (row.Reward() == 2) {
        (void)UserDataManager::Instance()->AddGold(row.RewardAmount(), true);
    } else if (row.Reward() == 3) {
        if (auto* lives = LifeManager::Instance()) {
            lives->AddUserLife(row.RewardAmount(), false, true);
        }
    }
    FireRefresh();
    return true;
}

// Changes only the flag in the save. The listed entry's own show flag, which GetNotShowAchievement
// reads, is not touched here.
void AchievementManager::ShowTip(int group) {
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    auto it = save->Achievement().find(std::to_string(group));
    if (it == save->Achievement().end()) {
        return;
    }
    if (auto saved = ReadSaved(it->second)) {
        saved->shown = true;
        WriteSaved(group, *saved);
    }
}

// Groups outside 1 to 8 get an empty name.
std::string AchievementManager::GetIconName(int group) {
    switch (group) {
    case 1:
        return "fb1";
    case 2:
        return "chengjiutubiao_shoujixingxing";
    case 3:
        return "chengjiutubiao_tongguanka";
    case 4:
        return "chengjiutubiao_dapaopao";
    case 5:
        return "chengjiutubiao_yongjineng";
    case 6:
        return "chengjiutubiao_jiejiu";
    case 7:
        return "chengjiutubiao_lianxudenglu";
    case 8:
        return "chengjiutubiao_lianxudenglu_30";
    default:
        return {};
    }
}

// Ids without a case, 1005 among them, get an empty name; GetReward does not consult this list.
std::string AchievementManager::GetRewardIconName(int rewardId) {
    switch (rewardId) {
    case 2:
        return "chengjiujiangli_zuanshi";
    case 3:
        return "chengjiujiangli_tili";
    case 1001:
        return "chengjiujiangli_3qiutihuan";
    case 1002:
        return "chengjiujiangli_chaojimiaozhun";
    case 1003:
        return "chengjiujiangli_caisezhadan";
    case 1004:
        return "chengjiujiangli_fenghuangdan";
    case 1006:
        return "chengjiujiangli_suijijineng";
    default:
        return {};
    }
}

// Returns the shared entry itself, so a change made through it is seen by every holder.
AchievementManager::Entry AchievementManager::GetCurrentDataByGroup(int group) const {
    for (const Entry& entry : _currentAchievement) {
        if (entry->config.Group() == group) {
            return entry;
        }
    }
    return nullptr;
}

int AchievementManager::GetDownCount() const {
    int count = 0;
    for (const Entry& entry : _currentAchievement) {
        count += entry->Done() ? 1 : 0;
    }
    return count;
}

// Follows list order, in which a group that was just claimed stands last.
AchievementManager::Entry AchievementManager::GetNotShowAchievement() const {
    for (const Entry& entry : _currentAchievement) {
        if (entry->Done() && !entry->show) {
            return entry;
        }
    }
    return nullptr;
}

std::int64_t AchievementManager::Progress(int group) const {
    const Entry entry = GetCurrentDataByGroup(group);
    return entry != nullptr ? entry->progress : 0;
}

// The event is fired with no group or counter set on it, so a listener has to read the new state
// from the manager.
void AchievementManager::FireRefresh() {
    if (auto* events = Framework::Events()) {
        events->Fire(Instance(), MainFormRefreshAchievementEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
