#include "levelscreens/GameSettingWidget.h"

#include "board/GameLogic.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/FrameEvents.h"
#include "frame/GameComponents.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "frame/UIFormId.h"
#include "levelscreens/GameForm.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {

namespace {

constexpr Engine::Color kOn{255, 255, 255, 255};
constexpr Engine::Color kOff{120, 120, 120, 255};

void Grey(Engine::GameObject* button, bool off) {
    if (Engine::Image* image = button != nullptr ? button->GetComponent<Engine::Image>() : nullptr) {
        image->color = off ? kOff : kOn;
    }
}

} // namespace

void GameSettingWidget::Awake() {
    Engine::GameObject* root = gameObject();
    m_button = root->FindChild("Btn");
    m_arch = root->FindChild("Arch");
    m_music = root->FindChild("Arch/Music");
    m_sound = root->FindChild("Arch/Sound");
    if (!m_button || !m_arch || !m_music || !m_sound) {
        DebugUtils::LogError(DebugType::UI, "the level screen's settings lack a button or the arch");
        return;
    }
    UIHelper::AddButtonListener(m_button->GetComponent<Engine::Button>(), [this] { OnClickSetting(); });
    UIHelper::AddButtonListener(m_music->GetComponent<Engine::Button>(), [this] { OnClickMusic(); });
    UIHelper::AddButtonListener(m_sound->GetComponent<Engine::Button>(), [this] { OnClickSound(); });
}

void GameSettingWidget::Listen(bool on) {
    m_events.Clear();
    m_quitShown = false;
    if (Engine::GameObject* arch = m_arch.Get()) {
        arch->SetActive(false);
    }
    if (on) {
        m_events.On<BackFormEventArgs>([this](void*, BackFormEventArgs&) { OnCLickBack(); });
        RefreshIcons();
    }
}

bool GameSettingWidget::QuitShown() const {
    // Once the dialog has gone the back key may ask again.
    return m_quitShown && UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameQuitForm) != nullptr;
}

void GameSettingWidget::OnCLickBack() {
    const GameLogic* logic = GameLogic::Instance();
    if (logic->LevelComplete() || logic->Teaching || QuitShown()) {
        return;
    }
    // The mask is up for the opening scroll, the level-start queue, the start boosters and a skill's flight;
    // a quit dialog over any of them, or over a shot in the air, would leave the level half done.
    const GameForm* screen = GameForm::Current();
    if (MaskForm::IsShow() || logic->BubbleShot ||
        (screen != nullptr && (screen->ShotFlying() || screen->InitMoving()))) {
        return;
    }
    m_quitShown = true;
    if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameQuitForm)) {
        DebugUtils::LogError(DebugType::UI, "the quit dialog did not open");
    }
    if (Engine::GameObject* arch = m_arch.Get()) {
        arch->SetActive(false);
    }
}

void GameSettingWidget::OnClickSetting() {
    if (Engine::GameObject* arch = m_arch.Get()) {
        arch->SetActive(!arch->activeSelf());
        RefreshIcons();
    }
}

void GameSettingWidget::OnClickMusic() {
    if (GameEntry::LGlobaData != nullptr) {
        GameEntry::LGlobaData->ChangeMusicSetting();
    }
    RefreshIcons();
    SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, false);
}

void GameSettingWidget::OnClickSound() {
    if (GameEntry::LGlobaData != nullptr) {
        GameEntry::LGlobaData->ChangeAudioSetting();
    }
    RefreshIcons();
}

void GameSettingWidget::RefreshIcons() {
    auto* manager = UserDataManager::Instance();
    auto save = manager != nullptr ? manager->GetUserData() : nullptr;
    if (save == nullptr) {
        return;
    }
    Grey(m_music.Get(), !save->MusicOn());
    Grey(m_sound.Get(), !save->SoundOn());
}

} // namespace Korvani::Plinthra
