/*
 * Drives the start screen. OnInit looks up the controls and wires the buttons, OnOpen refreshes
 * them and subscribes to account changes, and OnClose drops that subscription. The play button
 * fires LoginSuccessEventArgs; the social button opens the Facebook connecting dialog, or an error
 * dialog without a network. Refresh works out what is visible from the network state and the save,
 * and skips controls that the template did not supply.
 */
#include "playerdata/LoginForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "frame/TextId.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/NetworkChecker.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {
namespace {
constexpr MusicId kStartMusic = MusicId::Map;
} // namespace

void LoginForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_loginBtn = refs->Reference<Engine::Button>("loginBtn");
    m_fbBtn = refs->Reference<Engine::Button>("fbBtn");
    m_fbBtnText = refs->Reference<Engine::Label>("fbBtnText");
    m_starBtnText = refs->Reference<Engine::Label>("starBtnText");
    m_reward = refs->Reference("reward");
    UIExpand::SetLocalizationText(m_fbBtnText.Get(), TextId::kConnectFacebook);
    UIExpand::SetLocalizationText(m_starBtnText.Get(), TextId::kPlay);
    // Either reference may be empty, so each button is checked before its object is used.
    for (Engine::Button* button : {m_loginBtn.Get(), m_fbBtn.Get()}) {
        if (button != nullptr) {
            UIHelper::GetButtonStandbyAction(button->gameObject());
        }
    }
    UIHelper::AddButtonListener(m_loginBtn.Get(), [this] { OnClickLogin(); });
    UIHelper::AddButtonListener(m_fbBtn.Get(), [this] { OnClickFBLogin(); });
}

void LoginForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    Refresh();
    m_subscriptions.On<AccountRefreshEventArgs>([this](void*, AccountRefreshEventArgs&) { Refresh(); });
    (void)SoundExtension::PlayBGMMusic(GameEntry::Sound, kStartMusic);
}

void LoginForm::OnClose(bool isShutdown, const std::any& userData) {
    // The handler captures this form, so it goes before the form closes; an account change could
    // otherwise refresh a closed screen.
    m_subscriptions.Clear();
    FormBase::OnClose(isShutdown, userData);
}

void LoginForm::Refresh() {
    // Starts as shown: offline the save is not consulted, and online a missing manager counts as
    // not linked. Online with a linked id is the one case that hides the button.
    bool showSocial = true;
    if (NetworkChecker::CheckNetworkConnection(false)) {
        auto* manager = UserDataManager::Instance();
        showSocial = manager == nullptr || manager->GetUserData()->FacebookId().empty();
    }
    if (Engine::Button* button = m_fbBtn.Get()) {
        button->gameObject()->SetActive(showSocial);
    }
    // Without a manager the reward is hidden, the opposite of the social button above.
    if (Engine::GameObject* reward = m_reward.Get()) {
        auto* manager = UserDataManager::Instance();
        reward->SetActive(manager != nullptr && manager->ShowFbReward());
    }
}

void LoginForm::OnClickLogin() {
    if (auto* events = Framework::Events()) {
        events->Fire(this, LoginSuccessEventArgs::Acquire());
    }
}

void LoginForm::OnClickFBLogin() {
    // False keeps the checker from opening its own no-network dialog, since the error dialog below
    // already tells the player.
    if (NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::Open(UIFormId::FacebookConnectingForm);
    } else {
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
    }
}

} // namespace Korvani::Plinthra
