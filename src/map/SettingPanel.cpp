/*
 * Builds the settings panel from its template, wires its buttons once, and redraws its markers and
 * texts from the save. A click handler changes the setting or account first and then calls the
 * matching refresh, so the display follows the save and keeps no copy of its own. Account changes
 * made elsewhere arrive through an event that is heard only while the panel is enabled.
 */
#include "map/SettingPanel.h"

#include "forms/AssetKeyLoadHelper.h"
#include "forms/UIExpand.h"
#include "frame/DebugUtils.h"
#include "frame/GameComponents.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/Utils.h"
#include "frame/datatable/AssetUtility.h"
#include "platform/assets/Asset.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/KVAppleHelper.h"
#include "playerdata/NetworkChecker.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {
namespace {

// Null when there is no manager or it gives no save; callers test the result before reading from
// it.
std::shared_ptr<UserData> Save() {
    UserDataManager* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace

// Each step runs only if the one before it succeeded, so a missing asset, a failed parse or a
// missing component all end in the one error branch. Callers must expect null.
SettingPanel* SettingPanel::Create(Engine::GameObject* parent) {
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(
        AssetKeyLoadHelper::LoadRoleModel(AssetUtility::GetUIFormAsset(kTemplate)));
    auto parsed = asset ? Engine::Template::Parse(asset->text(), kTemplate) : nullptr;
    Engine::GameObject* object = parsed ? parsed->Instantiate(parent) : nullptr;
    SettingPanel* panel = object != nullptr ? object->GetComponent<SettingPanel>() : nullptr;
    if (panel == nullptr) {
        DebugUtils::LogError(DebugType::UI, "no settings dialog template \"SettingPanel\"");
        // An object made from a template without the SettingPanel component would otherwise stay
        // under the parent.
        if (object != nullptr) {
            Engine::GameObject::Destroy(object);
        }
        return nullptr;
    }
    // Binding here makes the buttons usable as soon as Create returns, without waiting for Start.
    panel->Bind();
    return panel;
}

void SettingPanel::Bind() {
    // Both Create and Start come here. A second pass would add every listener twice, and one tap
    // on music would then switch it off and straight back on.
    if (m_bound) {
        return;
    }
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        DebugUtils::LogError(DebugType::UI, "the settings panel is not part of a template");
        return;
    }
    // Set only once the template instance is found, so a Bind that failed in Create is tried again
    // by Start.
    m_bound = true;
    m_googleBtn = refs->Reference<Engine::Button>("googleBtn");
    m_facebookBtn = refs->Reference<Engine::Button>("facebookBtn");
    m_appleBtn = refs->Reference<Engine::Button>("appleBtn");
    m_musicBtn = refs->Reference<Engine::Button>("musicBtn");
    m_soundBtn = refs->Reference<Engine::Button>("soundBtn");
    m_googleLinked = refs->Reference("googleLinked");
    m_facebookLinked = refs->Reference("facebookLinked");
    m_musicOff = refs->Reference("musicOff");
    m_soundOff = refs->Reference("soundOff");
    m_notificationBtn = refs->Reference<Engine::Button>("notificationBtn");
    m_quitBtn = refs->Reference<Engine::Button>("quitBtn");
    m_contactBtn = refs->Reference<Engine::Button>("contactBtn");
    m_notificationCheck = refs->Reference("notificationCheck");
    m_facebookReward = refs->Reference("facebookReward");
    m_facebookText = refs->Reference<Engine::Label>("facebookText");
    m_googleText = refs->Reference<Engine::Label>("googleText");
    UIExpand::SetLocalizationText(refs->Reference<Engine::Label>("notificationText"), kNotificationText);
    UIExpand::SetLocalizationText(refs->Reference<Engine::Label>("contactText"), kContactText);
    UIExpand::SetLocalizationText(refs->Reference<Engine::Label>("quitText"), kQuitText);
    // These two captions are found as the child named "Text" of their button; a missing button or
    // child is skipped.
    for (const auto& [button, text] :
         {std::pair{musicBtn(), TextId::kMusicCaption}, {soundBtn(), TextId::kSoundCaption}}) {
        Engine::GameObject* caption = button != nullptr ? button->gameObject()->FindChild("Text") : nullptr;
        if (caption != nullptr) {
            UIExpand::SetLocalizationText(caption->GetComponent<Engine::Label>(), text);
        }
    }
    // Pairs each button with its member function, so one loop can wire them all and pass over
    // buttons the template lacks.
    const std::pair<Engine::Button*, void (SettingPanel::*)()> handlers[] = {
        {googleBtn(), &SettingPanel::OnClickGoogle}, {facebookBtn(), &SettingPanel::OnClickFaceBook},
        {appleBtn(), &SettingPanel::OnClickApple},   {musicBtn(), &SettingPanel::OnClickMusic},
        {soundBtn(), &SettingPanel::OnClickSound},   {notificationBtn(), &SettingPanel::OnClickNotification},
        {quitBtn(), &SettingPanel::OnClickQuit},     {contactBtn(), &SettingPanel::OnClickContact},
    };
    for (const auto& [button, handler] : handlers) {
        if (button != nullptr) {
            // The handler is copied into the lambda because the table is a local that is gone when
            // Bind returns.
            button->AddListener([this, h = handler] { (this->*h)(); });
        }
    }
    Refresh();
}

void SettingPanel::Refresh() {
    RefreshSoundButtons();
    const auto save = Save();
    // With no save the check mark is hidden, the same as for notifications turned off.
    SetActive(notificationCheck(), save && save->NotificationOn());
    RefreshAccountButtons();
}

void SettingPanel::OnClickNotification() {
    if (const auto save = Save()) {
        // Writes the opposite of the stored value; the Refresh below then reads it back for the
        // check mark.
        save->NotificationOn(!save->NotificationOn());
    }
    Refresh();
}

void SettingPanel::OnClickQuit() {
    AccountDialogs::Open(UIFormId::QuitForm);
}

void SettingPanel::OnClickContact() {
    Utils::SendEMail();
}

void SettingPanel::Start() {
    Bind();
}

// Paired with OnDisable, which drops the subscription, so a disabled panel is not called.
void SettingPanel::OnEnable() {
    m_subscriptions.On<AccountRefreshEventArgs>([this](void*, AccountRefreshEventArgs&) { RefreshAccountButtons(); });
}

void SettingPanel::OnDisable() {
    m_subscriptions.Clear();
}

void SettingPanel::OnClickGoogle() {
    const auto save = Save();
    // A stored Google id means the account is linked, and the button then logs out. Otherwise it
    // opens the connecting form, or the network error dialog when the check fails.
    if (save && !save->GoogleUserID().empty()) {
        LogoutAccount();
    } else if (NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::Open(UIFormId::GoogleConnectingForm);
    } else {
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
    }
}

void SettingPanel::OnClickFaceBook() {
    const auto save = Save();
    // Same three-way choice as for Google, decided by the Facebook id.
    if (save && !save->FacebookId().empty()) {
        LogoutAccount();
    } else if (NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::Open(UIFormId::FacebookConnectingForm);
    } else {
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
    }
}

void SettingPanel::OnClickApple() {
    const auto save = Save();
    if (save && !save->AppleUserID().empty()) {
        LogoutAccount();
    } else if (!NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
    } else if (KVAppleHelper* apple = KVAppleHelper::Instance()) {
        apple->LoginWithApple();
    } else {
        DebugUtils::Log(DebugType::SDK, "Sign in with Apple is not offered on this platform");
    }
}

// Shared by the three account buttons: the reset takes no account argument, so it is the same
// whichever button was tapped. The refresh is called directly, without relying on the account
// event.
void SettingPanel::LogoutAccount() {
    if (UserDataManager* manager = UserDataManager::Instance()) {
        manager->ResetAccountAuth();
    }
    RefreshAccountButtons();
}

void SettingPanel::OnClickMusic() {
    // The setting changes before the marker and the music mute are refreshed, so that both follow
    // the new state.
    if (GameEntry::LGlobaData != nullptr) {
        GameEntry::LGlobaData->ChangeMusicSetting();
    }
    RefreshSoundButtons();
    SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, false);
}

void SettingPanel::OnClickSound() {
    if (GameEntry::LGlobaData != nullptr) {
        GameEntry::LGlobaData->ChangeAudioSetting();
    }
    RefreshSoundButtons();
}

// Without a save both linked markers are hidden and the texts offer to connect. For example, a
// save with only a Facebook id shows the Facebook marker and the log-out text there, while Google
// keeps its link text.
void SettingPanel::RefreshAccountButtons() {
    const auto save = Save();
    SetActive(googleLinked(), save && !save->GoogleUserID().empty());
    SetActive(facebookLinked(), save && !save->FacebookId().empty());
    const auto* manager = UserDataManager::Instance();
    // Decided by the manager, not by the save read above.
    SetActive(m_facebookReward.Get(), manager != nullptr && manager->ShowFbReward());
    UIExpand::SetLocalizationText(facebookText(), save && !save->FacebookId().empty() ? kLogOutText : kConnectText);
    UIExpand::SetLocalizationText(googleText(), save && !save->GoogleUserID().empty() ? kLogOutText : kLinkGoogleText);
    if (Engine::Button* apple = appleBtn()) {
        // Hidden on each refresh, whatever the save holds.
        apple->gameObject()->SetActive(false);
    }
}

void SettingPanel::RefreshSoundButtons() {
    const auto save = Save();
    // These markers show the off state, so the flag is inverted: MusicOn() false shows musicOff.
    // Without a save neither marker is shown.
    SetActive(musicOff(), save && !save->MusicOn());
    SetActive(soundOff(), save && !save->SoundOn());
}

} // namespace Korvani::Plinthra
