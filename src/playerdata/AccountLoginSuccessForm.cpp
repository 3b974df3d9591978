/*
 * Shows the outcome of a sign-in and announces it when the player closes the dialog. OnOpen splits
 * the user data text into an account kind and a fetch result, and from these chooses the message,
 * the icon and whether the reward shows. OnClickClose passes the out action a callback that fires
 * the refresh events and then closes the form.
 */
#include "playerdata/AccountLoginSuccessForm.h"

#include "forms/UIExpand.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/TextId.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {
namespace {

// Compares with ToString's own output, so the spelling and case must match exactly; other text
// gives None.
AccountEnum ParseAccount(std::string_view name) {
    for (AccountEnum kind : {AccountEnum::None, AccountEnum::Google, AccountEnum::Facebook, AccountEnum::Apple}) {
        if (ToString(kind) == name) {
            return kind;
        }
    }
    return AccountEnum::None;
}

// Unknown or empty text counts as NetworkErro, which keeps the reward hidden in OnOpen.
CouldDataEnum ParseResult(std::string_view name) {
    for (CouldDataEnum result : {CouldDataEnum::NetworkErro, CouldDataEnum::NoData, CouldDataEnum::HasData}) {
        if (ToString(result) == name) {
            return result;
        }
    }
    return CouldDataEnum::NetworkErro;
}
} // namespace

void AccountLoginSuccessForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Reference("aniNode");
    m_titleText = refs->Reference<Engine::Label>("titleText");
    m_messageText = refs->Reference<Engine::Label>("messageText");
    m_btnText = refs->Reference<Engine::Label>("btnText");
    m_okButton = refs->Reference<Engine::Button>("okButton");
    m_closeButton = refs->Reference<Engine::Button>("closeButton");
    m_reward = refs->Reference("reward");
    m_iFacebook = refs->Reference("iFacebook");
    UIHelper::AddButtonListener(m_okButton.Get(), [this] { OnClickClose(); });
    UIHelper::AddButtonListener(m_closeButton.Get(), [this] { OnClickClose(); });
    UIExpand::SetLocalizationText(m_titleText.Get(), TextId::kLoginSuccessTitle);
    UIExpand::SetLocalizationText(m_btnText.Get(), TextId::kOk);
}

void AccountLoginSuccessForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    const std::string* text = std::any_cast<std::string>(&userData);
    if (text == nullptr) {
        DebugUtils::Log(DebugType::UI, "AccountLoginSuccessForm opened without its account and result");
    }
    // The view points into the string inside userData, so it is used only within this call.
    const std::string_view whole = text != nullptr ? std::string_view(*text) : std::string_view();
    // For "Facebook NoData" the blank is at 8: the first 8 characters give the account, and the
    // text from 9 on gives the result.
    const auto blank = whole.find(' ');
    _accountEnum = ParseAccount(whole.substr(0, blank));
    // Without a blank, npos + 1 would wrap to 0 and pass the whole text as the result, hence the
    // separate empty case.
    _couldDataEnum = ParseResult(blank == std::string_view::npos ? std::string_view() : whole.substr(blank + 1));
    if (_accountEnum == AccountEnum::Facebook) {
        UIExpand::SetLocalizationText(m_messageText.Get(), TextId::kFacebookLinked);
        if (auto* icon = m_iFacebook.Get()) {
            icon->SetActive(true);
        }
    }
    bool showReward = false;
    if (auto* manager = UserDataManager::Instance()) {
        // Both conditions must hold, and without a UserDataManager the reward stays hidden.
        showReward = manager->ShowFbReward() && _couldDataEnum == CouldDataEnum::NoData;
    }
    if (auto* reward = m_reward.Get()) {
        reward->SetActive(showReward);
    }
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    if (auto* states = UIFormStateManger::Instance()) {
        states->Clear();
    }
}

void AccountLoginSuccessForm::OnClickClose() {
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [this] {
        // The events go out before Close(), while the form passed as their sender is still open.
        // Without an event manager the form still closes.
        if (auto* events = Framework::Events()) {
            events->Fire(this, LoginSuccessEventArgs::Acquire());
            events->Fire(this, MainFormRefreshEventArgs::Acquire());
            events->Fire(this, AccountRefreshEventArgs::Acquire());
            events->Fire(this, ConnectFacebookFormCloseEventArgs::Acquire());
        }
        Close();
    });
}

} // namespace Korvani::Plinthra
