/*
 * Draws a level's score board of the player and friends, or a prompt in its place. Awake looks up
 * the blocks and buttons once and keeps weak references, so it has to run before Refresh can
 * switch them. Refresh sends a level that is already in LevelManager's rank data straight to
 * ShowRanking; another one waits behind the not-loaded block until GetFriendsScore calls back.
 * ShowRanking adds the player's own score to that shared data, has it sorted and makes the rows,
 * which RankFriendProfile::Init fills from the save and KVFacebookHelper.
 */
#include "services/social/FBRankPanel.h"

#include "board/LevelManager.h"
#include "forms/AssetKeyLoadHelper.h"
#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "platform/assets/Asset.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/NetworkChecker.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/social/KVFacebookHelper.h"

#include <algorithm>
#include <memory>

namespace Korvani::Plinthra {
namespace {

// Gives null for a missing root, a missing child or a child without the component, so callers need
// a single null test.
template <class T> T* At(const Engine::GameObject* root, const char* path) {
    Engine::GameObject* node = root != nullptr ? root->FindChild(path) : nullptr;
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

std::shared_ptr<UserData> Save() {
    auto* users = UserDataManager::Instance();
    return users != nullptr ? users->GetUserData() : nullptr;
}

} // namespace

Engine::Label* RankFriendProfile::rankText() const {
    return At<Engine::Label>(gameObject(), "Rank");
}
Engine::Label* RankFriendProfile::nameText() const {
    return At<Engine::Label>(gameObject(), "Name");
}
Engine::Label* RankFriendProfile::scoreText() const {
    return At<Engine::Label>(gameObject(), "Score");
}
Engine::Image* RankFriendProfile::head() const {
    return At<Engine::Image>(gameObject(), "Frame/Head");
}

// A row is the player's own when its id equals the save's Facebook id; without a save no row is. A
// missing widget is skipped and the others are still filled.
void RankFriendProfile::Init(int rank, const LevelRankData& entry) {
    m_id = entry.id;
    const auto save = Save();
    auto* facebook = KVFacebookHelper::Instance();
    const bool self = save && entry.id == save->FacebookId();
    if (Engine::Label* name = nameText()) {
        if (self) {
            UIExpand::SetLocalizationText(name, kYouText);
        } else {
            // A friend who is not in the helper's table gives an empty name, which replaces the
            // text the template came with.
            name->SetText(facebook != nullptr ? facebook->GetPlayerName(entry.id) : std::string());
        }
    }
    if (Engine::Label* score = scoreText()) {
        score->SetText(std::to_string(entry.score));
    }
    if (Engine::Label* text = rankText()) {
        text->SetText(std::to_string(rank));
    }
    if (facebook != nullptr && head() != nullptr) {
        // The own picture comes from the profile data because GetPlayerHead searches only the
        // friends' table. For an empty address GetPictureFromUrl returns at once and the image
        // stays as it was.
        const std::string picture = self ? [&] {
            const auto found = facebook->MyData().find("picture");
            return found != facebook->MyData().end() ? found->second : std::string();
        }()
                                         : facebook->GetPlayerHead(entry.id);
        facebook->GetPictureFromUrl(head(), picture);
    }
}

void FBRankPanel::Awake() {
    Engine::GameObject* root = gameObject();
    const auto node = [root](const char* path) { return root->FindChild(path); };
    m_connected = node("bg/Connected");
    m_notConnected = node("bg/NotConnected");
    m_notLoaded = node("bg/NotLoaded");
    m_noFriend = node("bg/NoFriend");
    m_content = node("bg/Connected/ScrollView/Content");
    m_fbBtn = At<Engine::Button>(root, "bg/NotConnected/FBBtn");
    m_inviteBtn = At<Engine::Button>(root, "bg/NoFriend/InviteBtn");
    // One log entry covers whichever part is missing, and setup goes on: Show and ShowRanking test
    // the nodes they use.
    if (!m_connected || !m_notConnected || !m_notLoaded || !m_noFriend || !m_content || !m_fbBtn || !m_inviteBtn) {
        DebugUtils::LogError(DebugType::UI, "the friends' score board lacks one of its blocks or buttons");
    }
    UIExpand::SetLocalizationText(At<Engine::Label>(root, "bg/Connected/HighScoreLabel"), kHighScoreText);
    UIExpand::SetLocalizationText(At<Engine::Label>(root, "bg/NotConnected/PlayAgainstLabel"), kPlayAgainstText);
    UIExpand::SetLocalizationText(At<Engine::Label>(root, "bg/NotConnected/FBBtn/Text"), kConnectText);
    UIExpand::SetLocalizationText(At<Engine::Label>(root, "bg/NoFriend/PlayAgainstLabel"), kPlayAgainstText);
    UIExpand::SetLocalizationText(At<Engine::Label>(root, "bg/NoFriend/InviteBtn/Text"), kInviteText);
    UIHelper::AddButtonListener(m_fbBtn.Get(), [this] { FBBtnClicked(); });
    UIHelper::AddButtonListener(m_inviteBtn.Get(), [this] { InviteBtnClicked(); });
}

// The other blocks are switched off in the same pass, so at most one of the four is active
// afterwards.
void FBRankPanel::Show(Block block) {
    const std::pair<Engine::GameObject*, Block> blocks[] = {{m_connected.Get(), Block::Connected},
                                                            {m_notConnected.Get(), Block::NotConnected},
                                                            {m_notLoaded.Get(), Block::NotLoaded},
                                                            {m_noFriend.Get(), Block::NoFriend}};
    for (const auto& [object, kind] : blocks) {
        if (object != nullptr) {
            object->SetActive(kind == block);
        }
    }
}

void FBRankPanel::Refresh(int level) {
    auto* facebook = KVFacebookHelper::Instance();
    LevelManager* levels = LevelManager::Instance();
    // Login is tested before the stored ranks, so a logged-out player gets the connect prompt even
    // when the level's scores are still in memory.
    if (facebook == nullptr || !facebook->IsFacebookLoggedIn() || levels == nullptr) {
        Show(Block::NotConnected);
        return;
    }
    // The test is for the level's key, not for scores: an empty list counts as known and is not
    // asked for again.
    if (levels->RankData().count(level) != 0) {
        ShowRanking(level);
        return;
    }
    Show(Block::NotLoaded);
    // The answer can come after the panel is gone; the weak reference then gives null and the
    // callback does nothing.
    const Engine::WeakRef<FBRankPanel> self(this);
    levels->GetFriendsScore(level, [self, level] {
        if (FBRankPanel* panel = self.Get()) {
            panel->ShowRanking(level);
        }
    });
}

void FBRankPanel::ShowRanking(int level) {
    m_items.clear();
    if (Engine::GameObject* content = m_content.Get()) {
        UIHelper::DestroyAllChildren(content);
    }
    LevelManager* levels = LevelManager::Instance();
    const auto save = Save();
    auto& data = levels->RankData();
    const auto found = data.find(level);
    const int best = save ? UserDataManager::Instance()->GetLevelScore(level) : 0;
    // No entry for the level, or an empty one without an own score, leaves nobody to rank. An
    // empty list with an own best of 1200 goes on and gives a single row of rank 1.
    if (found == data.end() || (found->second.empty() && best <= 0)) {
        Show(Block::NoFriend);
        return;
    }
    std::vector<LevelRankData>& list = found->second;
    const std::string self = save ? save->FacebookId() : std::string();
    // The list is a reference into LevelManager's data, so the own entry stays there for later
    // calls, and the id test keeps it from being added twice. It has to go in before the sort, or
    // it would stand last whatever its score.
    if (best > 0 && std::none_of(list.begin(), list.end(), [&](const LevelRankData& e) { return e.id == self; })) {
        list.push_back({self, best});
    }
    levels->SortLevelScoreData(level);
    Show(Block::Connected);
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(
        AssetKeyLoadHelper::LoadRoleModel(AssetUtility::GetUIFormAsset(RankFriendProfile::kTemplate)));
    auto row = asset ? Engine::Template::Parse(asset->text(), RankFriendProfile::kTemplate) : nullptr;
    Engine::GameObject* content = m_content.Get();
    if (!row || content == nullptr) {
        DebugUtils::LogError(DebugType::UI, "no row template \"RankFriendProfile\" for the friends' score board");
        return;
    }
    int rank = 0;
    // The rank goes up before a row can be skipped, so a row that fails leaves a gap and the
    // others keep their number and place. Equal scores still get different ranks.
    for (const LevelRankData& entry : list) {
        ++rank;
        Engine::GameObject* made = row->Instantiate(content);
        auto* item = made != nullptr ? made->GetComponent<RankFriendProfile>() : nullptr;
        if (item == nullptr) {
            continue;
        }
        if (auto* rect = made->GetComponent<Engine::RectTransform>()) {
            // Rows run sideways: rank 1 stands at x 0, rank 2 at 110 and rank 4 at 330.
            rect->SetAnchoredPosition({kRowPitch * static_cast<float>(rank - 1), 0.0f});
        }
        made->SetActive(true);
        m_items.emplace_back(item);
        item->Init(rank, entry);
    }
}

// This only opens the dialog; FacebookConnectingForm makes the login call itself.
void FBRankPanel::FBBtnClicked() {
    if (NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::Open(UIFormId::FacebookConnectingForm);
    } else {
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
    }
}

void FBRankPanel::InviteBtnClicked() {
    auto* facebook = KVFacebookHelper::Instance();
    if (facebook == nullptr || !NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
        return;
    }
    // The ids are the keys of the invitable table. SendRequest later drops those that are not
    // social ids, and the outcome of the invitation is ignored.
    std::vector<std::string> ids;
    for (const auto& [id, profile] : facebook->InvitableFriendsData()) {
        ids.push_back(id);
    }
    facebook->Invite(ids, [](const Engine::AppRequestResult&) {});
}

} // namespace Korvani::Plinthra
