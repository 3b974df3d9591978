/*
 * Drives a dialog whose message and icon follow the account kind passed as user data. OnInit binds
 * the template's nodes, buttons and fixed texts, OnOpen picks the variable parts, and both buttons
 * lead to OnClickClose. Nodes are held as weak references and looked up with Get() at each use.
 */
#include "playerdata/AccountLoginFailForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/TextId.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/AccountDialogs.h"

namespace Korvani::Plinthra {
namespace {
// A node that is missing from the template or already gone is skipped.
void Show(const Engine::WeakRef<Engine::GameObject>& node, bool show) {
    if (auto* object = node.Get()) {
        object->SetActive(show);
    }
}
} // namespace

void AccountLoginFailForm::OnInit(const std::any& userData) {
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
    m_iApple = refs->Reference("iApple");
    m_iFacebook = refs->Reference("iFacebook");
    UIHelper::AddButtonListener(m_okButton.Get(), [this] { OnClickClose(); });
    UIHelper::AddButtonListener(m_closeButton.Get(), [this] { OnClickClose(); });
    UIExpand::SetLocalizationText(m_titleText.Get(), TextId::kLoginFailedTitle);
    UIExpand::SetLocalizationText(m_btnText.Get(), TextId::kOk);
}

void AccountLoginFailForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing when the user data holds another
    // type, so the kind falls back to None.
    const AccountEnum* kind = std::any_cast<AccountEnum>(&userData);
    _accountEnum = kind != nullptr ? *kind : AccountEnum::None;
    if (_accountEnum == AccountEnum::Apple) {
        UIExpand::SetLocalizationText(m_messageText.Get(), TextId::kAppleLoginFailed);
        // Both icons are set, so one left on by an earlier open cannot stay beside the other.
        Show(m_iApple, true);
        Show(m_iFacebook, false);
    } else if (_accountEnum == AccountEnum::Facebook) {
        UIExpand::SetLocalizationText(m_messageText.Get(), TextId::kFacebookLoginFailed);
        Show(m_iFacebook, true);
        Show(m_iApple, false);
        AccountDialogs::Close(UIFormId::FacebookConnectingForm);
    }
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
}

void AccountLoginFailForm::OnClickClose() {
    // Close() is handed over as the out action's callback, not called here.
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [this] { Close(); });
}

} // namespace Korvani::Plinthra
