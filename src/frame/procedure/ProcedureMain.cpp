/*
 * Makes the map the running state: entering publishes the instance in a static pointer, replaces
 * the loading and login forms with the main form and clears the notifications. Leaving clears only
 * the flag, while the pointer stays until the procedure is destroyed, so static callers must check
 * more than the pointer.
 */
#include "frame/procedure/ProcedureMain.h"

#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/InformTimeSystem.h"
#include "frame/procedure/ProcedureLoadMainScene.h"
#include "frame/procedure/StartupFailure.h"

namespace Korvani::Plinthra {

void ProcedureMain::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    instance = this;
    _procedureOwner = &owner;
    _isInMainProcedure = true;
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::LoadingForm);
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::LoginForm);
    // A refused open counts as a failure only if no MainForm exists either.
    if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::MainForm) &&
        UIExtension::GetUIForm(GameEntry::UI, UIFormId::MainForm) == nullptr) {
        StartupFailure::Report("form MainForm", false);
    }
    if (InformTimeSystem* notifications = InformTimeSystem::Instance()) {
        notifications->ClearAllNotifiction();
    }
}

void ProcedureMain::OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) {
    _isInMainProcedure = false;
    Framework::ProcedureBase::OnLeave(owner, isShutdown);
}

void ProcedureMain::OnDestroy(Framework::ProcedureOwner& owner) {
    if (instance == this) {
        instance = nullptr;
    }
    Framework::ProcedureBase::OnDestroy(owner);
}

void ProcedureMain::ChangeState2Loading() {
    // Does nothing before the first entry or while another procedure is current; the pointer
    // outlives OnLeave, hence the IsCurrent test.
    if (instance == nullptr || instance->_procedureOwner == nullptr ||
        !instance->_procedureOwner->IsCurrent<ProcedureMain>()) {
        return;
    }
    instance->ChangeState<ProcedureLoadMainScene>(*instance->_procedureOwner);
}

} // namespace Korvani::Plinthra
