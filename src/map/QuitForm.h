// The quit dialog (form 145): its quit button schedules the local notifications and ends the game.
#pragma once

#include "forms/CommonTipsForm.h"

namespace Korvani::Plinthra {

class QuitForm : public CommonTipsForm {
public:
    static constexpr int kTitleText = 100196;
    static constexpr int kQuitText = 100036;

    void OnOpen(const std::any& userData) override;
    void ConfirmButtonClicked() override { OnClickQuit(); }
    void CancelButtonClicked() override { Close(); }
    void OnClickQuit();
};

} // namespace Korvani::Plinthra
