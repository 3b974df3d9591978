// The notice after the game server took an account deletion: its only button wipes the local files and
// quits.
#pragma once

#include "forms/CommonTipsForm.h"

namespace Korvani::Plinthra {

class DelAccountTipsForm : public CommonTipsForm {
public:
    void OnInit(const std::any& userData) override;
    void ConfirmButtonClicked() override;
    // There is no other way out.
    void OnClickCloseBtn() override {}
};

} // namespace Korvani::Plinthra
