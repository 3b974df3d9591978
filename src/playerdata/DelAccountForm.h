// The question before an account deletion: confirm asks the game server to delete the account; cancel
// closes the dialog.
#pragma once

#include "forms/CommonTipsForm.h"

namespace Korvani::Plinthra {

class DelAccountForm : public CommonTipsForm {
public:
    void OnInit(const std::any& userData) override;
    void ConfirmButtonClicked() override;
    void CancelButtonClicked() override;
};

// Sets a prompt's title, content and the labels of its buttons (their children "ConfirmButtonText").
void SetDelAccountTexts(CommonTipsForm& form, int title, int content, int confirm, int cancel, int contentArg = -1);

} // namespace Korvani::Plinthra
