/*
 * Shows the days left before a pending deletion and offers to quit or to undelete the account.
 */
#include "playerdata/DelAccountInProcessForm.h"

#include "frame/TextId.h"
#include "platform/core/Application.h"
#include "playerdata/AccountManager.h"
#include "playerdata/DelAccountForm.h"

namespace Korvani::Plinthra {

void DelAccountInProcessForm::OnInit(const std::any& userData) {
    CommonTipsForm::OnInit(userData);
    auto* manager = AccountManager::Instance();
    // Without a manager the full grace period is shown.
    const int daysLeft = manager != nullptr ? manager->GetLeftDelDays() : AccountManager::kGraceDays;
    // The label ids are swapped compared with DelAccountForm: the confirm button, which quits,
    // carries kDeleteAccountCancel, and the cancel button, which undeletes, carries
    // kDeleteAccountConfirm.
    SetDelAccountTexts(*this, TextId::kDeleteAccountTitle, TextId::kDeleteAccountInProgress,
                       TextId::kDeleteAccountCancel, TextId::kDeleteAccountConfirm, daysLeft);
}

void DelAccountInProcessForm::ConfirmButtonClicked() {
    Engine::Application::Quit();
}

void DelAccountInProcessForm::CancelButtonClicked() {
    if (auto* manager = AccountManager::Instance()) {
        manager->UndeleteAccount();
    }
}

} // namespace Korvani::Plinthra
