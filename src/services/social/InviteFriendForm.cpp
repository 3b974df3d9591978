/*
 * Lists the player's friends with a check mark each and asks the chosen ones for lives. A click on
 * a row runs FriendProfile::OnClick, whose Select sets the mark and calls back into OnSelect; that
 * keeps selectList, the select-all mark and the buttons in step with the rows. Refresh empties the
 * form and AddRows fills it from KVFacebookHelper, ending with the select-all step. OnClickOk
 * passes selectList to AskLife and closes the form once the request has gone through.
 */
#include "services/social/InviteFriendForm.h"

#include "forms/MaskForm.h"
#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/NetworkChecker.h"
#include "services/ServiceEvents.h"
#include "services/analytics/AnalyticsSenders.h"
#include "services/social/KVFacebookHelper.h"
#include "services/social/SocialLists.h"
#include "services/social/SocialReplies.h"

#include <algorithm>

namespace Korvani::Plinthra {
namespace {
template <class T> T* At(const Engine::GameObject* root, const char* path) {
    Engine::GameObject* node = root != nullptr ? root->FindChild(path) : nullptr;
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

void SetTextAt(Engine::GameObject* root, const char* path, int textId) {
    UIExpand::SetLocalizationText(At<Engine::Label>(root, path), textId);
}
} // namespace

Engine::Button* FriendProfile::selectButton() const {
    return At<Engine::Button>(gameObject(), "SelectBtn");
}
Engine::Label* FriendProfile::nameText() const {
    return At<Engine::Label>(gameObject(), "Name");
}

// The row keeps no flag of its own: the active state of the mark is the selection, and a row
// without a mark counts as not selected.
bool FriendProfile::IsSelected() const {
    Engine::GameObject* mark = gameObject()->FindChild("SelectBtn/Checkmark");
    return mark != nullptr && mark->activeSelf();
}

// The mark is set before the callback runs, so IsSelected already gives the new state inside it.
// The callback also runs when the state did not change; OnSelect copes with that.
void FriendProfile::Select(bool chosen) {
    if (Engine::GameObject* mark = gameObject()->FindChild("SelectBtn/Checkmark")) {
        mark->SetActive(chosen);
    }
    if (selectCallback) {
        selectCallback(id, chosen);
    }
}

void FriendProfile::Init(const std::string& friendId, const std::map<std::string, std::string>& profile,
                         SelectCallback callback) {
    id = friendId;
    selectCallback = std::move(callback);
    // Init may run again on the same row. The listener is added only once, since a second one
    // would toggle the mark twice per click and so leave it unchanged.
    if (!m_bound) {
        m_bound = true;
        if (Engine::Button* button = selectButton()) {
            (void)button->AddListener([this] { OnClick(); });
        }
    }
    const auto name = profile.find("name");
    if (Engine::Label* label = nameText()) {
        label->SetText(name != profile.end() ? name->second : std::string());
    }
    // The mark is cleared directly, not through Select, so filling a row does not report a choice
    // to the form.
    if (Engine::GameObject* mark = gameObject()->FindChild("SelectBtn/Checkmark")) {
        mark->SetActive(false);
    }
    const auto picture = profile.find("picture");
    if (auto* facebook = KVFacebookHelper::Instance(); facebook != nullptr && picture != profile.end()) {
        facebook->GetPictureFromUrl(At<Engine::Image>(gameObject(), "Frame/Head"), picture->second);
    }
}

void FriendProfile::OnClick() {
    Select(!IsSelected());
}

void InviteFriendForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    // The other widgets are looked up below this node. Without it the lookups give null instead of
    // failing.
    Engine::GameObject* ani = gameObject()->FindChild("Ani");
    m_aniNode = ani;
    SetTextAt(ani, "Bg/TitleBg/Title", kTitleText);
    SetTextAt(ani, "Bg/SelectAllText", kSelectAllText);
    SetTextAt(ani, "Bg/BtnOk/Text", kOkText);
    m_okButton = At<Engine::Button>(ani, "Bg/BtnOk");
    m_closeButton = At<Engine::Button>(ani, "Bg/BtnClose");
    m_selectAllButton = At<Engine::Button>(ani, "Bg/SelectAllBtn");
    m_checkmark = ani != nullptr ? ani->FindChild("Bg/SelectAllBtn/Checkmark") : nullptr;
    m_content = ani != nullptr ? ani->FindChild("Bg/ScrollView/Content") : nullptr;
    if (Engine::Button* ok = m_okButton.Get()) {
        UIHelper::GetButtonStandbyAction(ok->gameObject());
    }
    UIHelper::AddButtonListener(m_okButton.Get(), [this] { OnClickOk(); });
    UIHelper::AddButtonListener(m_closeButton.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_selectAllButton.Get(), [this] { OnClickSelectAll(); });
}

void InviteFriendForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    Refresh();
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    m_friendsEvents.On<GetMyFriendDataEventArgs>([this](void*, GetMyFriendDataEventArgs&) { AddRows(); });
}

void InviteFriendForm::OnClose(bool isShutdown, const std::any& userData) {
    m_friendsEvents.Clear();
    FormBase::OnClose(isShutdown, userData);
}

void InviteFriendForm::OnClickCloseBtn() {
    // Close is handed to the closing animation as its callback instead of being called here.
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [this] { Close(); });
}

bool InviteFriendForm::SelectAllShown() const {
    const Engine::GameObject* mark = m_checkmark.Get();
    return mark != nullptr && mark->activeSelf();
}

// Skips rows whose object is gone, so callers can use the pointers without a test. They are for
// use at once, not for keeping.
std::vector<FriendProfile*> InviteFriendForm::Items() const {
    std::vector<FriendProfile*> out;
    for (const auto& item : items) {
        if (auto* row = item.Get()) {
            out.push_back(row);
        }
    }
    return out;
}

void InviteFriendForm::Refresh() {
    selectList.clear();
    items.clear();
    UIHelper::DestroyAllChildren(m_content.Get());
    // The mark must be off before AddRows, because AddRows ends in OnClickSelectAll, which reads
    // it: off means select the rows, on would mean unselect them.
    if (Engine::GameObject* mark = m_checkmark.Get()) {
        mark->SetActive(false);
    }
    RefreshButtons();
    AddRows();
}

void InviteFriendForm::AddRows() {
    auto* facebook = KVFacebookHelper::Instance();
    Engine::GameObject* content = m_content.Get();
    if (facebook == nullptr || content == nullptr || facebook->FriendsData().empty()) {
        return;
    }
    auto row = SocialLists::LoadTemplate(FriendProfile::kTemplate);
    if (!row) {
        return;
    }
    // The id list gives the order and the table gives the profile; an id without a profile is
    // skipped.
    for (const std::string& id : facebook->FriendsId()) {
        const auto found = facebook->FriendsData().find(id);
        if (found == facebook->FriendsData().end()) {
            continue;
        }
        // The row's index is the count of rows made so far, not the friend's place in the list, so
        // a skipped friend leaves no gap: if the second of three is skipped, the third gets index
        // 1.
        auto* item = SocialLists::AddRow<FriendProfile>(*row, content, static_cast<int>(items.size()), kRowPitch);
        if (item == nullptr) {
            continue;
        }
        item->Init(id, found->second, [this](const std::string& friendId, bool chosen) { OnSelect(friendId, chosen); });
        items.emplace_back(item);
    }
    SocialLists::FitContent(content, items.size(), kRowPitch);
    OnClickSelectAll();
}

void InviteFriendForm::OnClickSelectAll() {
    // The mark is read once before the loop because Select changes it through OnSelect. With three
    // friends chosen, unselecting the first leaves 2 of 3 and turns the mark off; reading it again
    // would select the other two.
    const bool unselect = SelectAllShown();
    for (FriendProfile* row : Items()) {
        row->Select(!unselect);
    }
    RefreshButtons();
}

void InviteFriendForm::OnSelect(const std::string& friendId, bool chosen) {
    // Both branches look at the present state first, so a repeated choice adds no second id and a
    // repeated removal does nothing.
    const auto found = std::find(selectList.begin(), selectList.end(), friendId);
    if (chosen && found == selectList.end()) {
        selectList.push_back(friendId);
    } else if (!chosen && found != selectList.end()) {
        selectList.erase(found);
    }
    auto* facebook = KVFacebookHelper::Instance();
    if (Engine::GameObject* mark = m_checkmark.Get(); mark != nullptr && facebook != nullptr) {
        // The mark is on only when the count of chosen ids equals the count of friends: 3 of 3
        // turns it on, 2 of 3 off. The empty test keeps 0 of 0 from counting as everyone.
        mark->SetActive(!selectList.empty() && selectList.size() == facebook->FriendsData().size());
    }
    RefreshButtons();
}

void InviteFriendForm::RefreshButtons() {
    auto* facebook = KVFacebookHelper::Instance();
    const bool friends = facebook != nullptr && !facebook->FriendsData().empty();
    if (Engine::Button* ok = m_okButton.Get()) {
        // OK needs at least one chosen friend, so an ask with an empty list cannot be started from
        // the button.
        ok->interactable = friends && !selectList.empty();
    }
    if (Engine::Button* all = m_selectAllButton.Get()) {
        all->interactable = friends;
    }
}

void InviteFriendForm::OnClickOk() {
    auto* facebook = KVFacebookHelper::Instance();
    if (facebook == nullptr) {
        return;
    }
    // The network is tested before the login, because the connecting form opened below needs it as
    // well.
    if (!NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
        return;
    }
    if (!facebook->IsFacebookLoggedIn()) {
        AccountDialogs::Open(UIFormId::FacebookConnectingForm);
        return;
    }
    MaskForm::Show();
    Global::ResumeFromDesktop = false;
    // The form may be gone when the answer comes, so it is held weakly, while the mask is hidden
    // first on every path of the answer. An error or an empty reply shows the network dialog, a
    // cancelled request leaves the form open for another try, and only a sent one is counted and
    // closes it.
    facebook->AskLife(selectList, [self = Engine::WeakRef<InviteFriendForm>(this)](const Engine::AppRequestResult& r) {
        MaskForm::Hide();
        if (!r.error.empty() || r.rawText.empty()) {
            AccountDialogs::OpenDialogForm(TextId::kNetworkError);
            return;
        }
        if (SocialReplies::ReadCancelled(r.rawText)) {
            return;
        }
        AnalyticsSenders::Invite();
        if (auto* form = self.Get()) {
            form->Close(true);
        }
    });
}

} // namespace Korvani::Plinthra
