/*
 * Fills the leaderboard and sends lives in bulk to the friends on it. Create must run Bind before
 * anything else, since Refresh places its rows under the content found there. Refresh walks the
 * sorted list, numbers the entries from 1 and keeps a weak reference to each row in m_items. The
 * send-all button later reads its recipients from those references, so it reaches the friends that
 * were actually given a row and not the whole friend data.
 */
#include "services/social/SocialPanel.h"

#include "forms/MaskForm.h"
#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/AnalyticsSenders.h"
#include "services/social/KVFacebookHelper.h"
#include "services/social/SocialLists.h"
#include "services/social/SocialReplies.h"

#include <memory>

namespace Korvani::Plinthra {
using SocialLists::At;
using SocialLists::LoadTemplate;

namespace {

// The profile is a const map, which operator[] cannot read; a missing key becomes an empty string
// here, so a row can still be filled from a partial profile.
std::string Value(const std::map<std::string, std::string>& profile, const char* key) {
    const auto found = profile.find(key);
    return found != profile.end() ? found->second : std::string();
}
} // namespace

Engine::Label* MessageSocialProfile::rankText() const {
    return At<Engine::Label>(gameObject(), "Rank");
}
Engine::Label* MessageSocialProfile::nameText() const {
    return At<Engine::Label>(gameObject(), "Name");
}
Engine::Label* MessageSocialProfile::levelText() const {
    return At<Engine::Label>(gameObject(), "Level");
}
Engine::Image* MessageSocialProfile::medal() const {
    return At<Engine::Image>(gameObject(), "Medal");
}
Engine::Image* MessageSocialProfile::head() const {
    return At<Engine::Image>(gameObject(), "Frame/Head");
}

void MessageSocialProfile::Init(int rank, const std::string& id, const std::map<std::string, std::string>& profile) {
    m_id = id;
    auto save = UserDataManager::Instance() != nullptr ? UserDataManager::Instance()->GetUserData() : nullptr;
    if (Engine::Label* name = nameText()) {
        // The player's own row shows the localized "you" text in place of the name. Without save
        // data no row can be recognised as the player's, and every row falls back to its profile
        // name.
        if (save && id == save->FacebookId()) {
            UIExpand::SetLocalizationText(name, kYouText);
        } else {
            name->SetText(Value(profile, "name"));
        }
    }
    if (Engine::Label* level = levelText()) {
        level->SetText("Lv." + Value(profile, "level"));
    }
    if (Engine::Label* text = rankText()) {
        text->SetText(std::to_string(rank));
    }
    if (Engine::Image* badge = medal()) {
        static constexpr const char* kMedals[] = {"cebian_jin", "cebian_yin", "cebian_tong"};
        // Ranks 1 to 3 map to entries 0 to 2 of the array, and the range test also guards that
        // index. The badge is switched both ways, so rank 4 hides a medal that the template shows
        // by default.
        const bool medalled = rank >= 1 && rank <= 3;
        badge->gameObject()->SetActive(medalled);
        if (medalled) {
            (void)badge->SetSpriteByKey(kMedals[rank - 1]);
        }
    }
    if (auto* facebook = KVFacebookHelper::Instance(); facebook != nullptr && head() != nullptr) {
        facebook->GetPictureFromUrl(head(), Value(profile, "picture"));
    }
}

SocialPanel* SocialPanel::Create(Engine::GameObject* parent) {
    SocialPanel* panel = SocialLists::CreatePanel<SocialPanel>(parent, "no leaderboard template \"SocialPanel\"");
    if (panel != nullptr) {
        panel->Bind();
    }
    return panel;
}

// The references are found by the names the template gives them. Without a TemplateInstance
// nothing is bound, and Refresh then stops at the empty content reference.
void SocialPanel::Bind() {
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_content = refs->Reference("content");
    m_sendAllFriendsLifeBtn = refs->Reference<Engine::Button>("sendAllFriendsLifeBtn");
    UIExpand::SetLocalizationText(refs->Reference<Engine::Label>("sendAllFriendsLifeBtnText"), kSendAllText);
    if (Engine::Button* sendAll = m_sendAllFriendsLifeBtn.Get()) {
        UIHelper::GetButtonStandbyAction(sendAll->gameObject());
        UIHelper::AddButtonListener(sendAll, [this] { SendAllFriendsLifeBtnClicked(); });
    }
}

void SocialPanel::SendAllFriendsLifeBtnClicked() {
    auto* facebook = KVFacebookHelper::Instance();
    auto save = UserDataManager::Instance() != nullptr ? UserDataManager::Instance()->GetUserData() : nullptr;
    if (facebook == nullptr || !save) {
        return;
    }
    std::vector<std::string> ids;
    for (const auto& item : m_items) {
        // Rows may have been destroyed since the last Refresh, so dead references are skipped. The
        // player is on the board too and is left out by comparing with the saved id.
        if (const auto* row = item.Get(); row != nullptr && row->GetId() != save->FacebookId()) {
            ids.push_back(row->GetId());
        }
    }
    // The mask goes up before the request and comes down first thing in the reply, ahead of the
    // checks, so an error or a cancel also releases the screen.
    MaskForm::Show();
    facebook->SendLife(ids, [](const Engine::AppRequestResult& result) {
        MaskForm::Hide();
        // The send is reported to analytics only for a reply with text, no error and no cancel
        // flag; other outcomes are silent and the rows stay in place either way.
        if (result.error.empty() && !result.rawText.empty() && !SocialReplies::ReadCancelled(result.rawText)) {
            AnalyticsSenders::SendLife(true);
        }
    });
}

void SocialPanel::Refresh() {
    // The references are dropped ahead of the early returns, so m_items never lists rows from an
    // earlier build.
    m_items.clear();
    Engine::GameObject* content = m_content.Get();
    if (content == nullptr) {
        return;
    }
    UIHelper::DestroyAllChildren(content);
    auto* facebook = KVFacebookHelper::Instance();
    auto row = LoadTemplate(MessageSocialProfile::kTemplate);
    if (facebook == nullptr || !row) {
        return;
    }
    int rank = 0;
    facebook->SortFriendData([&](const KVFacebookHelper::SortedFriends& list) {
        for (const auto& [id, profile] : list) {
            // The rank counts list entries, not rows made, so it stays right even if a row cannot
            // be created; that row's place is then left blank. Rank 3 goes to index 2, which is
            // 192 below the top.
            ++rank;
            if (auto* item = SocialLists::AddRow<MessageSocialProfile>(*row, content, rank - 1, kRowPitch)) {
                m_items.emplace_back(item);
                item->Init(rank, id, profile);
            }
        }
        SocialLists::FitContent(content, static_cast<std::size_t>(rank), kRowPitch);
    });
}

} // namespace Korvani::Plinthra
