// The streak quit dialog (form 139), opened with the way the level ended (`GameLogic::FinishLevelType`):
// it shows the streak's rewards at stake; after a loss its continue buys more shots for diamonds, after a
// quit it goes back to the level; giving up loses the streak and goes on to the streak's progress and the
// retry dialog.
#pragma once

#include "board/GameLogic.h"
#include "forms/FormBase.h"
#include "platform/framework/GameEvent.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class SuperStreakQuitForm : public FormBase {
public:
    // The rewards' icons are drawn this much smaller than on the level screen, this far apart.
    static constexpr float kRewardScale = 0.65f;
    static constexpr float kRewardPitch = 110.0f;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override { OnClickClose(); }

    // After a quit: back to the level.
    void OnClickContinue();
    // After a loss: more shots for diamonds, or nothing when too few are held.
    void OnClickFailContinue();
    // Gives the streak up (the close and give-up buttons, the back key).
    void OnClickClose();

    [[nodiscard]] GameLogic::FinishLevelType finishLevel() const noexcept { return m_finishLevel; }
    [[nodiscard]] Engine::Button* continueBtn() const noexcept { return m_continueBtn.Get(); }
    [[nodiscard]] Engine::Button* failContinueBtn() const noexcept { return m_failContinueBtn.Get(); }
    [[nodiscard]] Engine::Button* quitBtn() const noexcept { return m_quitBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }
    [[nodiscard]] Engine::Label* rewardTip() const noexcept { return m_rewardTip.Get(); }
    [[nodiscard]] Engine::GameObject* rewardContent() const noexcept { return m_rewardContent.Get(); }

private:
    void ShowRewards();
    void LeaveUpward();

    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_rewardTip;
    Engine::WeakRef<Engine::Button> m_continueBtn;
    Engine::WeakRef<Engine::Button> m_failContinueBtn;
    Engine::WeakRef<Engine::Button> m_quitBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::GameObject> m_rewardContent;
    GameLogic::FinishLevelType m_finishLevel = GameLogic::FinishLevelType::quit;
    Framework::EventSubscriptions m_events;
    // A second tap while the dialog leaves must not charge, give up or log the level twice.
    bool m_answered = false;
};

} // namespace Korvani::Plinthra
