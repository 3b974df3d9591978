/*
 * Start-up leaves here by one of two paths, both ending in EnterProcedureForceUpdate. OnUpdate
 * polls the tables and, once they are in, checks the account; if a deletion is in process, the
 * hand-over is left to the undelete event subscribed in OnEnter.
 */
#include "frame/procedure/ProcedurePreload.h"

#include "frame/DebugUtils.h"
#include "frame/LanguageManager.h"
#include "frame/procedure/ProcedureForceUpdate.h"
#include "playerdata/AccountManager.h"
#include "playerdata/KVAppleHelper.h"
#include "playerdata/PlayerDataEvents.h"

namespace Korvani::Plinthra {

void ProcedurePreload::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    _ProcedureOwner = &owner;
    // Reset on each entry, so a second entry does not inherit a finished or waiting state.
    _isEndProcedure = false;
    m_waitingUndelete = false;
    DebugUtils::Debug("Procedure", "Preload: entered");
    m_subscriptions.On<UnDeleteAccountEventArgs>([this](void*, UnDeleteAccountEventArgs&) {
        // An undelete event is ignored while nothing waits; clearing the flag first gives one
        // hand-over per wait.
        if (m_waitingUndelete) {
            m_waitingUndelete = false;
            EnterProcedureForceUpdate();
        }
    });
    KVAppleHelper::ShowAppTrackingRequest();
    m_tables.Start(this, DataTableNames);
    DebugUtils::Log(DebugType::DataTable, "end table");
}

void ProcedurePreload::OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
    Framework::ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    if (_isEndProcedure || !m_tables.AllLoaded()) {
        return;
    }
    // Set before the deletion check, so that check runs once per entry although updates go on
    // while the dialog is open.
    _isEndProcedure = true;
    LanguageManager::Instance()->StoreSystemLanguage();
    AccountManager* accounts = AccountManager::Instance();
    if (accounts != nullptr && accounts->CheckPendingDeletion() == AccountManager::PendingDeletion::InProcess) {
        // The in-process dialog is open; start-up goes on when the deletion is cancelled.
        m_waitingUndelete = true;
        return;
    }
    EnterProcedureForceUpdate();
}

void ProcedurePreload::OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) {
    m_tables.Stop();
    m_subscriptions.Clear();
    Framework::ProcedureBase::OnLeave(owner, isShutdown);
}

void ProcedurePreload::EnterProcedureForceUpdate() {
    if (_ProcedureOwner == nullptr) {
        return;
    }
    _ProcedureOwner->SetData("NextSceneId", 0);
    ChangeState<ProcedureForceUpdate>(*_ProcedureOwner);
}

} // namespace Korvani::Plinthra
