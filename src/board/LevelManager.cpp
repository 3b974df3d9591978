/*
 * Loads levels by way of the level table and fetches friends' scores over HTTP. LoadLevel maps a
 * row id to a file number, and LoadLevelFile finds the text and hands it to LevelData::Parse. A
 * score request has two possible endings, the answer and a timed give-up; both compare the
 * generation number they were started with to the current one, so a superseded request changes
 * nothing. Scores gather in one map keyed by level, in the server's order until SortLevelScoreData
 * is called.
 */
#include "board/LevelManager.h"

#include "forms/AddressableManager.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/DelayUtils.h"
#include "frame/GameEntry.h"
#include "frame/NetworkConfig.h"
#include "frame/Utils.h"
#include "frame/datatable/DRLevel.h"
#include "platform/assets/Assets.h"
#include "platform/core/DataFolder.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/FrameworkComponent.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/social/KVFacebookHelper.h"
#include "services/social/SocialReplies.h"

#include <algorithm>
#include <charconv>

namespace Korvani::Plinthra {

namespace {

// Falls back to the component registry when GameEntry holds no table component. A table that is
// not loaded yet is returned as null, so callers have a single case to handle.
const Framework::DataTable<DRLevel>* LevelTable() {
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    const auto* table = tables != nullptr ? tables->GetDataTable<DRLevel>() : nullptr;
    return table != nullptr && table->IsLoaded() ? table : nullptr;
}

// The text of a level file: through the asset catalogue when it knows the key, else straight from the
// shipped "levels" folder. nullopt when there is no such file.
std::optional<std::string> ReadLevelText(const std::string& key, int fileNumber) {
    // Once the catalogue knows the key it alone decides: if the asset then fails to load, the
    // folder is not tried.
    if (Engine::Assets::Catalogue().Find(key)) {
        auto asset = AddressableManager::LoadSys<Engine::TextAsset>(key);
        if (!asset) {
            return std::nullopt;
        }
        return asset->text();
    }
    const auto file = Engine::DataFolder::AssetPath() / "levels" / ("Level_" + std::to_string(fileNumber) + ".json");
    std::string text;
    std::string error;
    if (!Engine::Assets::ReadFile(file, text, &error)) {
        return std::nullopt;
    }
    return text;
}

// Resumes the search behind the inserted text, so a replacement that itself contains `what` is not
// expanded again. `what` must not be empty, since an empty string matches at every position and
// the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// A score as the server writes it: decimal digits with an optional sign, nothing else.
std::optional<int> ParseScore(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but neither a plus nor spaces, and reports overflow as an
    // error. For "12a" it stops at the letter, short of the end, so the text is refused rather
    // than read as 12.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void LevelManager::Init() {
    gameObject()->DontDestroyOnLoad();
}

std::string LevelManager::LevelFileKey(int fileNumber) {
    std::string key = Config::LEVEL_FILE_PATH;
    const auto at = key.find("{0}");
    // The 3 is the length of "{0}". The configured path must contain that mark, because replace
    // throws std::out_of_range when find returns npos.
    key.replace(at, 3, std::to_string(fileNumber));
    return key;
}

std::optional<LevelData> LevelManager::LoadLevelFile(int fileNumber) {
    const std::string key = LevelFileKey(fileNumber);
    auto text = ReadLevelText(key, fileNumber);
    if (!text) {
        DebugUtils::LogError(DebugType::Battle, "关卡文件不存在：" + key);
        return std::nullopt;
    }
    std::string problem;
    auto level = LevelData::Parse(*text, &problem);
    if (!level) {
        DebugUtils::LogError(DebugType::Battle, "level file " + key + " refused: " + problem);
    }
    return level;
}

std::optional<LevelData> LevelManager::LoadLevel(int levelId) {
    DebugUtils::Log(DebugType::Battle, "load level: " + std::to_string(levelId));
    // The row id and the file number are separate: the row with id 12 may name file 40, and it is
    // 40 that is loaded.
    const auto* table = LevelTable();
    const DRLevel* row = table != nullptr ? table->GetDataRow(levelId) : nullptr;
    if (row == nullptr) {
        DebugUtils::LogError(DebugType::Battle, "关卡不存在：" + std::to_string(levelId));
        return std::nullopt;
    }
    return LoadLevelFile(row->Level());
}

int LevelManager::GetMaxLevel() const {
    const auto* table = LevelTable();
    return table != nullptr ? static_cast<int>(table->Count()) : 0;
}

void LevelManager::GetFriendsScore(int level, std::function<void()> callback) {
    auto* facebook = KVFacebookHelper::Instance();
    auto* users = UserDataManager::Instance();
    const auto save = users != nullptr ? users->GetUserData() : nullptr;
    const std::string address = NetworkConfig::GetLevelRankList();
    // Without a usable login, linked account, friend list or address no request is made, and the
    // callback runs before this method returns. Scores already stored for the level are left as
    // they are.
    if (facebook == nullptr || !facebook->IsFacebookLoggedIn() || !save || save->FacebookId().empty() ||
        facebook->FriendsId().empty() || !SocialReplies::IsSocialId(save->FacebookId()) || address.empty()) {
        if (callback) {
            callback();
        }
        return;
    }
    // Friends without an answer are not listed: a made-up score would read as theirs.
    m_rankData[level].clear();
    // The player's own id comes first, then the friends joined by dashes: own id 7 with friends 8
    // and 9 gives "7-8-9". Ids that fail IsSocialId are skipped, and `first` keeps them from
    // leaving a double dash.
    std::string ids = Utils::MyEscapeURL(save->FacebookId()) + "-";
    bool first = true;
    for (const std::string& id : facebook->FriendsId()) {
        if (SocialReplies::IsSocialId(id)) {
            ids += (first ? "" : "-") + Utils::MyEscapeURL(id);
            first = false;
        }
    }
    std::string url = address;
    ReplaceAll(url, "{0}", std::to_string(level));
    ReplaceAll(url, "{1}", ids);

    getRankSuccess = false;
    m_scoreRequest.Cancel();
    // From here on both lambdas of an earlier request see a different number and do nothing, even
    // if its answer is already on the way.
    const int generation = ++m_scoreGeneration;
    m_scoreRunning = true;
    Engine::HttpRequest request;
    request.url = std::move(url);
    request.method = Engine::HttpRequest::Method::Get;
    // Longer than kFriendsScoreGiveUp, so on a slow connection it is normally the give-up that
    // ends the wait.
    request.timeoutSeconds = 5.0;
    request.maxBodyBytes = std::size_t{256} * 1024;
    // The manager may be gone by the time either lambda runs; the weak reference then yields null
    // and the call is skipped.
    const Engine::WeakRef<LevelManager> self(this);
    m_scoreRequest = Engine::Http::Send(request, [self, level, generation, callback](const Engine::HttpResponse& r) {
        LevelManager* manager = self.Get();
        if (manager != nullptr && manager->m_scoreGeneration == generation) {
            manager->OnFriendsScore(level, r, callback);
        }
    });
    // An older give-up is left to run out: stopping it early would leave its input mask up.
    (void)DelayUtils::Delay(
        kFriendsScoreGiveUp,
        [self, generation, callback] {
            LevelManager* manager = self.Get();
            if (manager != nullptr && manager->m_scoreGeneration == generation) {
                manager->GetFriendsScoreCallFail(callback);
            }
        },
        true);
}

void LevelManager::OnFriendsScore(int level, const Engine::HttpResponse& response,
                                  const std::function<void()>& callback) {
    // Means that the request has ended, not that scores arrived: it is set for a time-out too, and
    // makes the pending give-up a no-op.
    getRankSuccess = true;
    m_scoreRunning = false;
    if (!response.Succeeded()) {
        DebugUtils::LogError(DebugType::NetWork, response.timedOut ? "GetFriendsScore: time-out"
                                                                   : "GetFriendsScore: no answer from the server");
    } else {
        const auto parsed = SocialReplies::ParseFriendsLevels(response.body);
        // An answer without entries leaves the list as it is, which GetFriendsScore emptied when
        // it sent the request.
        if (!parsed.entries.empty()) {
            std::vector<LevelRankData>& list = m_rankData[level];
            list.clear();
            for (const FriendLevel& entry : parsed.entries) {
                const auto score = ParseScore(entry.level);
                if (!score || !SocialReplies::IsSocialId(entry.id)) {
                    break; // an unreadable entry ends the list, as a missing comma does
                }
                list.push_back({entry.id, *score});
            }
        }
        DebugUtils::Log(DebugType::NetWork, "GetFriendsScore: " + std::to_string(m_rankData[level].size()) +
                                                " scores for level " + std::to_string(level));
    }
    if (callback) {
        callback();
    }
}

void LevelManager::GetFriendsScoreCallFail(const std::function<void()>& callback) {
    // Covers a give-up that fires after the answer came, as well as a direct call while nothing is
    // pending; the callback is not run in either case.
    if (getRankSuccess || !m_scoreRunning) {
        return;
    }
    m_scoreRequest.Cancel();
    m_scoreRequest = {};
    m_scoreRunning = false;
    // The answer of the request given up is never waited for again.
    ++m_scoreGeneration;
    DebugUtils::Log(DebugType::NetWork, "GetFriendsScore: given up");
    if (callback) {
        callback();
    }
}

void LevelManager::SortLevelScoreData(int level) {
    // Looks the level up with find, since operator[] would add an empty list for a level never
    // asked about. The stable sort keeps equal scores in the order they arrived.
    auto found = m_rankData.find(level);
    if (found != m_rankData.end()) {
        std::stable_sort(found->second.begin(), found->second.end(),
                         [](const LevelRankData& a, const LevelRankData& b) { return a.score > b.score; });
    }
}

} // namespace Korvani::Plinthra
