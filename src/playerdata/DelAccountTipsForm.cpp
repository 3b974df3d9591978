/*
 * Fills the shared tips dialog with the account-deletion texts and passes its confirm button on to
 * AccountManager, which carries out the rest; without a manager the button does nothing.
 */
#include "playerdata/DelAccountTipsForm.h"

#include "frame/TextId.h"
#include "playerdata/AccountManager.h"
#include "playerdata/DelAccountForm.h"

namespace Korvani::Plinthra {

void DelAccountTipsForm::OnInit(const std::any& userData) {
    CommonTipsForm::OnInit(userData);
    SetDelAccountTexts(*this, TextId::kDeleteAccountTitle, TextId::kDeleteAccountTip, TextId::kDeleteAccountOk, -1);
}

void DelAccountTipsForm::ConfirmButtonClicked() {
    if (auto* manager = AccountManager::Instance()) {
        manager->ConfirmDeleted();
    }
}

} // namespace Korvani::Plinthra
