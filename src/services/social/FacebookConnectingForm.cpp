/*
 * Shows a spinner and starts the Facebook login from the callback of its opening animation. OnInit
 * finds the nodes by their template references, OnOpen hands the login call to the animation, and
 * OnClickCloseBtn asks KVFacebookHelper whether a login is still running.
 */
#include "services/social/FacebookConnectingForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "platform/templates/Template.h"
#include "platform/ui/Label.h"
#include "playerdata/GoogleConnectingForm.h"
#include "services/social/KVFacebookHelper.h"

namespace Korvani::Plinthra {
void FacebookConnectingForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    // Without the template's references nothing is bound: the texts stay unset and no spinner
    // starts.
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Reference("aniNode");
    m_rotateNode = refs->Reference("rotateNode");
    m_titleText = refs->Reference<Engine::Label>("titleText");
    m_messageText = refs->Reference<Engine::Label>("messageText");
    UIExpand::SetLocalizationText(m_titleText.Get(), TextId::kConnectingTitle);
    UIExpand::SetLocalizationText(m_messageText.Get(), TextId::kConnectingMessage);
    GoogleConnectingForm::StartSpinner(m_rotateNode.Get());
}

void FacebookConnectingForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    Global::ResumeFromDesktop = false;
    UIHelper::GetUpDlgInAction(m_aniNode.Get(), [] {
        if (auto* facebook = KVFacebookHelper::Instance()) {
            facebook->LoginWithFacebook();
        }
    });
}

void FacebookConnectingForm::OnClickCloseBtn() {
    // Without a helper there is no login to wait for, so the form may close then too.
    if (auto* facebook = KVFacebookHelper::Instance(); facebook != nullptr && facebook->IsLoginOutstanding()) {
        return;
    }
    Close();
}

} // namespace Korvani::Plinthra
