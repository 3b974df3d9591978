#include "map/MainForm.h"

#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "frame/FrameEvents.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "map/AchievementBoard.h"
#include "map/AchievementManager.h"
#include "map/MapEvents.h"
#include "map/SidePanel.h"
#include "map/SuperStreakManager.h"
#include "platform/core/WallClock.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"

namespace Korvani::Plinthra {

void MainForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    if (auto* refs = GetComponent<Engine::TemplateInstance>()) {
        m_levelText = refs->Reference<Engine::Label>("levelText");
        m_goldText = refs->Reference<Engine::Label>("goldText");
        UIExpand::SetLocalizationText(refs->Reference<Engine::Label>("levelCaption"), TextId::kMapLevelCaption);
        if (auto* gm = refs->Reference<Engine::Button>("gmButton")) {
            gm->AddListener([this] { OnClickGM(); });
        }
        Engine::GameObject* safeArea = gameObject()->FindChild("SafeArea");
        m_achievementBoard = AchievementBoard::Create(safeArea != nullptr ? safeArea : gameObject());
        if (auto* panel = refs->Reference("sidePanel")) {
            m_sidePanel =
                panel->GetComponent<SidePanel>() ? panel->GetComponent<SidePanel>() : panel->AddComponent<SidePanel>();
        }
    }
}

void MainForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // Start-up and the way back from a level both raise the scene-change screen; the map takes it down.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::LoadSceneForm);
    m_subscriptions.On<MainFormRefreshEventArgs>([this](void*, MainFormRefreshEventArgs&) { Refresh(); });
    m_subscriptions.On<MainFormRefreshUserPosGMEventArgs>(
        [this](void*, MainFormRefreshUserPosGMEventArgs&) { Refresh(); });
    m_subscriptions.On<UpdateGoldEventArgs>([this](void*, UpdateGoldEventArgs&) { Refresh(); });
    m_subscriptions.On<MainFormRefreshAchievementEventArgs>([this](void*, MainFormRefreshAchievementEventArgs&) {
        if (AchievementBoard* board = m_achievementBoard.Get()) {
            board->RefreshAchievement();
        }
    });
    m_subscriptions.On<MainFormSetLevelActivityEventArgs>([this](void*, MainFormSetLevelActivityEventArgs& e) {
        // Level buttons sit under the section objects "Element<level>".
        if (Engine::GameObject* section = gameObject()->FindChild("Map/Element" + std::to_string(e.level))) {
            section->SetActive(e.show);
        }
    });
    Refresh();
}

void MainForm::OnClose(bool isShutdown, const std::any& userData) {
    m_subscriptions.Clear();
    FormBase::OnClose(isShutdown, userData);
}

void MainForm::OnClickGM() {
    const std::int64_t now = Engine::WallClock::NowUnixMillis();
    if (m_gmClickCount > 0 && now - m_gmStartMillis > kGMWindowMillis) {
        m_gmClickCount = 0;
        m_gmStartMillis = now;
    }
    if (m_gmClickCount == 0) {
        m_gmStartMillis = now;
    }
    ++m_gmClickCount;
    if (m_gmClickCount >= kGMTapsToOpen) {
        (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GMPWForm);
    }
}

void MainForm::Refresh() {
    ++m_refreshes;
    UserDataManager* manager = UserDataManager::Instance();
    auto save = manager != nullptr ? manager->GetUserData() : nullptr;
    if (save == nullptr) {
        return;
    }
    manager->CheckVideoReward();
    if (auto* streak = SuperStreakManager::Instance()) {
        streak->InitSuperStreak();
    }
    auto* achievements = AchievementManager::Instance();
    if (achievements != nullptr) {
        achievements->Init();
    }
    if (achievements != nullptr && !save->FacebookId().empty()) {
        achievements->UpdateProgress(1, 1);
    }
    if (Engine::Label* level = m_levelText.Get()) {
        level->SetText(std::to_string(save->Level()));
    }
    if (Engine::Label* gold = m_goldText.Get()) {
        gold->SetText(std::to_string(save->Gold()));
    }
}

Engine::Vec3 MainForm::GetResourceNode(int type) const {
    const Engine::Label* counter = type == 2 ? m_goldText.Get() : nullptr;
    return counter != nullptr ? counter->gameObject()->transform().position() : Engine::Vec3{};
}

} // namespace Korvani::Plinthra
