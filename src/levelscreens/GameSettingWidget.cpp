/*
 * Folds and unfolds the settings arch and passes its buttons on to the stored settings, the music
 * and the quit dialog. Awake finds the parts, which Init then binds and resets, so Awake has to
 * come first; OnClose ends the event subscriptions. m_show tells whether the arch is out.
 * m_showQuitForm is raised by OpenQuit, lowered by the quit dialog's close event, and holds off
 * the back key in between.
 */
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
#include "levelscreens/LevelScreenEvents.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {

namespace {

// Gives null when the node is gone or carries no button, so callers need not test the node
// themselves.
Engine::Button* ButtonOf(const Engine::WeakRef<Engine::GameObject>& node) {
    return node ? node->GetComponent<Engine::Button>() : nullptr;
}

} // namespace

void GameSettingWidget::Awake() {
    Engine::GameObject* root = gameObject();
    m_bgBtn = root->FindChild("BgBtn");
    m_button = root->FindChild("Btn");
    m_arch = root->FindChild("Arch");
    m_music = root->FindChild("Arch/Music");
    m_sound = root->FindChild("Arch/Sound");
    m_quit = root->FindChild("Arch/Quit");
    if (!m_bgBtn || !m_button || !m_arch || !m_music || !m_sound || !m_quit) {
        DebugUtils::LogError(DebugType::UI, "the level screen's settings lack a button or the arch");
    }
}

void GameSettingWidget::Init() {
    m_grayMaterial = Engine::UiMaterial::Grey();
    m_show = false;
    if (Engine::GameObject* arch = m_arch.Get()) {
        arch->SetActive(false);
    }
    RefreshIcons();
    UIHelper::AddButtonListener(
        ButtonOf(m_bgBtn), [this] { HideSettingArch(); }, false, true);
    UIHelper::AddButtonListener(ButtonOf(m_button), [this] { OnClickSetting(); });
    UIHelper::AddButtonListener(ButtonOf(m_sound), [this] { OnClickSound(); });
    UIHelper::AddButtonListener(ButtonOf(m_music), [this] { OnClickMusic(); });
    UIHelper::AddButtonListener(ButtonOf(m_quit), [this] { OnClickQuit(); });
    if (Engine::GameObject* bg = m_bgBtn.Get()) {
        bg->SetActive(false);
    }
    m_showQuitForm = false;
    // Dropped before subscribing, so a second Init without an OnClose between still leaves one
    // handler per event.
    m_events.Clear();
    m_events.On<GameQuitCloseEventArgs>([this](void*, GameQuitCloseEventArgs&) { m_showQuitForm = false; });
    m_events.On<BackFormEventArgs>([this](void*, BackFormEventArgs&) { OnCLickBack(); });
}

void GameSettingWidget::OnClose() {
    m_events.Clear();
}

void GameSettingWidget::ShowSettingArch() {
    if (Engine::GameObject* bg = m_bgBtn.Get()) {
        bg->SetActive(true);
    }
    if (Engine::GameObject* arch = m_arch.Get()) {
        arch->SetActive(true);
        if (auto* animator = arch->GetComponent<Engine::Animator>()) {
            animator->Play("Show");
        }
    }
    m_show = true;
}

void GameSettingWidget::HideSettingArch() {
    if (!m_show) {
        return;
    }
    if (Engine::GameObject* bg = m_bgBtn.Get()) {
        bg->SetActive(false);
    }
    if (Engine::GameObject* arch = m_arch.Get()) {
        if (auto* animator = arch->GetComponent<Engine::Animator>()) {
            animator->Play("Hide");
        }
        arch->SetActive(false);
    }
    m_show = false;
}

// Once the level is complete, or while teaching runs, the button neither folds nor unfolds the
// arch.
void GameSettingWidget::OnClickSetting() {
    const GameLogic* logic = GameLogic::Instance();
    if (logic->LevelComplete() || logic->Teaching) {
        return;
    }
    if (m_show) {
        HideSettingArch();
    } else {
        ShowSettingArch();
    }
}

void GameSettingWidget::OpenQuit() {
    // Raised before the dialog is requested, so a back press during the opening already sees it.
    // If the opening fails it is lowered here, because no close event would come and the back key
    // would stay blocked.
    m_showQuitForm = true;
    if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameQuitForm)) {
        m_showQuitForm = false;
        DebugUtils::LogError(DebugType::UI, "the quit dialog did not open");
    }
    HideSettingArch();
}

void GameSettingWidget::OnClickQuit() {
    OpenQuit();
}

// A press that comes at a bad moment is dropped, not kept for later. With no current level screen,
// the mask and BubbleShot still decide.
void GameSettingWidget::OnCLickBack() {
    const GameLogic* logic = GameLogic::Instance();
    if (logic->LevelComplete() || logic->Teaching || m_showQuitForm) {
        return;
    }
    // The mask is up for the opening scroll, the level-start queue, the start boosters and a skill's flight;
    // a quit dialog over any of them, or over a shot in the air, would leave the level half done.
    const GameForm* screen = GameForm::Current();
    if (MaskForm::IsShow() || logic->BubbleShot ||
        (screen != nullptr && (screen->ShotFlying() || screen->InitMoving()))) {
        return;
    }
    OpenQuit();
}

void GameSettingWidget::OnClickMusic() {
    if (GameEntry::LGlobaData != nullptr) {
        GameEntry::LGlobaData->ChangeMusicSetting();
    }
    // Comes after the toggle because RefreshIcons reads the setting back from the save; the other
    // way round, the icon would show the old state.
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
    // Without a save the icons keep the look they had.
    if (save == nullptr) {
        return;
    }
    const auto grey = [this](const Engine::WeakRef<Engine::GameObject>& button, bool off) {
        if (Engine::Image* image = button ? button->GetComponent<Engine::Image>() : nullptr) {
            // A null material gives the image its default look again. With music on, MusicOn() is
            // true, off is false, and any earlier grey is removed.
            image->material = off ? m_grayMaterial : nullptr;
        }
    };
    grey(m_music, !save->MusicOn());
    grey(m_sound, !save->SoundOn());
}

} // namespace Korvani::Plinthra
