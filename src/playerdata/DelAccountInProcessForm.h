// The start-up dialog while a deletion is in its days of grace: confirm quits; cancel asks the game server
// to undelete the account, after which start-up goes on.
#pragma once

#include "forms/CommonTipsForm.h"

namespace Korvani::Plinthra {

class DelAccountInProcessForm : public CommonTipsForm {
public:
    void OnInit(const std::any& userData) override;
    void ConfirmButtonClicked() override;
    void CancelButtonClicked() override;
    // Start-up waits here; only the two buttons lead on.
    void OnClickCloseBtn() override {}
};

} // namespace Korvani::Plinthra
