// The streak quit dialog (form 139), opened with the way the level ended (`GameLogic::FinishLevelType`):
// after a loss its continue buys more shots for diamonds, after a quit it goes back to the level; giving up
// loses the streak and goes on to the streak's progress and the retry dialog.
#pragma once

#include "board/GameLogic.h"
#include "forms/CommonTipsForm.h"
#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class SuperStreakQuitForm : public CommonTipsForm {
public:
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void ConfirmButtonClicked() override { OnClickContinue(); }
    void CancelButtonClicked() override { OnClickClose(); }
    void OnClickCloseBtn() override { OnClickClose(); }

    // Back to the level: after a loss for diamonds, after a quit for nothing.
    void OnClickContinue();
    // Gives the streak up.
    void OnClickClose();

    [[nodiscard]] GameLogic::FinishLevelType finishLevel() const noexcept { return m_finishLevel; }

private:
    GameLogic::FinishLevelType m_finishLevel = GameLogic::FinishLevelType::quit;
    Framework::EventSubscriptions m_events;
    // A second tap while the dialog fades out must not charge, give up or log the level twice.
    bool m_answered = false;
};

} // namespace Korvani::Plinthra
