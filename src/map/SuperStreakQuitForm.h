// The streak quit dialog (form 139), opened with the way the level ended (`GameLogic::FinishLevelType`):
// continuing buys more moves; closing gives the level up and the streak rewards with it.
#pragma once

#include "board/GameLogic.h"
#include "forms/CommonTipsForm.h"

namespace Korvani::Plinthra {

class SuperStreakQuitForm : public CommonTipsForm {
public:
    void OnOpen(const std::any& userData) override;
    void ConfirmButtonClicked() override { OnClickContinue(); }
    void CancelButtonClicked() override { OnClickClose(); }
    void OnClickCloseBtn() override { OnClickClose(); }

    void OnClickContinue();
    void OnClickClose();

    [[nodiscard]] GameLogic::FinishLevelType finishLevel() const noexcept { return m_finishLevel; }

private:
    GameLogic::FinishLevelType m_finishLevel = GameLogic::FinishLevelType::quit;
    // A second tap while the dialog fades out must not continue or log the level twice.
    bool m_answered = false;
};

} // namespace Korvani::Plinthra
