/*
 * Shows the prompt to connect an account and leads on to the login. Confirming closes the prompt
 * and opens the connecting form, or an error dialog when there is no network. The close event ends
 * the prompt's popup state, so it is fired only where no login follows: on a plain close or after
 * the network error. The toLogin flag tells OnClose which way the prompt ended.
 */
#include "services/social/ConnectFacebookForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/TextId.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/NetworkChecker.h"
#include "playerdata/PlayerDataEvents.h"

namespace Korvani::Plinthra {
namespace {
// Accepts a null root, so a layout without the "Ani" node leaves the texts and buttons unset
// instead of failing in OnInit.
Engine::GameObject* Find(Engine::GameObject* root, const char* path) {
    return root != nullptr ? root->FindChild(path) : nullptr;
}

void SetTextAt(Engine::GameObject* root, const char* path, int textId) {
    if (Engine::GameObject* node = Find(root, path)) {
        UIExpand::SetLocalizationText(node->GetComponent<Engine::Label>(), textId);
    }
}
} // namespace

void ConnectFacebookForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    Engine::GameObject* ani = gameObject()->FindChild("Ani");
    m_aniNode = ani;
    SetTextAt(ani, "Bg/TitleBg/Title", kTitleText);
    SetTextAt(ani, "Bg/Tip1", kTip1Text);
    SetTextAt(ani, "Bg/Tip2", kTip2Text);
    SetTextAt(ani, "Bg/Tip3", kTip3Text);
    SetTextAt(ani, "Bg/BtnOk/Text", TextId::kConnectFacebook);
    if (Engine::GameObject* ok = Find(ani, "Bg/BtnOk")) {
        m_okButton = ok->GetComponent<Engine::Button>();
        UIHelper::GetButtonStandbyAction(ok);
        UIHelper::AddButtonListener(m_okButton.Get(), [this] { OnClickOk(); });
    }
    if (Engine::GameObject* close = Find(ani, "Bg/BtnClose")) {
        m_closeButton = close->GetComponent<Engine::Button>();
        UIHelper::AddButtonListener(m_closeButton.Get(), [this] { Close(true); });
    }
}

void ConnectFacebookForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // Cleared on each opening; a value left from an earlier confirm would keep a plain close from
    // firing its event.
    toLogin = false;
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
}

void ConnectFacebookForm::OnClickOk() {
    // Must be set before Close, because OnClose reads it to stay silent and leave the outcome to
    // the code below.
    toLogin = true;
    Close(true);
    if (NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::Open(UIFormId::FacebookConnectingForm);
        return;
    }
    AccountDialogs::OpenDialogForm(TextId::kNetworkError);
    // No login follows, so nothing else would end the prompt's popup state.
    if (auto* events = Framework::Events()) {
        events->Fire(this, ConnectFacebookFormCloseEventArgs::Acquire());
    }
}

void ConnectFacebookForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    // Silent after a confirm, since OnClickOk fires the event itself if the network is missing;
    // firing here too would announce the end twice.
    if (!toLogin && !isShutdown) {
        if (auto* events = Framework::Events()) {
            events->Fire(this, ConnectFacebookFormCloseEventArgs::Acquire());
        }
    }
}

} // namespace Korvani::Plinthra
