/*
 * Shows the loading form and asks the game manager for a version check while updates advance the
 * progress. A check result without an update form, or the closing of that form, ends the procedure
 * and enters table preloading. The two event handlers change state themselves, so the owner is
 * kept from OnEnter for their use.
 */
#include "frame/procedure/ProcedureForceUpdate.h"

#include "forms/UIExtension.h"
#include "frame/FrameEvents.h"
#include "frame/GameEntry.h"
#include "frame/GameManager.h"
#include "frame/PreloadConfig.h"
#include "frame/procedure/ProcedurePreloadTable.h"
#include "frame/procedure/StartupProgress.h"
#include "map/MapEvents.h"

namespace Korvani::Plinthra {

void ProcedureForceUpdate::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::LoadingForm, false);
    m_subscriptions.On<CheckForceUpdateEventArgs>([this](void*, CheckForceUpdateEventArgs& e) {
        // When an update form is shown, nothing happens here; the close event below continues
        // instead.
        if (!e.UpdateForm) {
            _isEndProcedure = true;
            EnterProcedurePreloadTable();
        }
    });
    m_subscriptions.On<ForceUpdateFormCloseEventArgs>([this](void*, ForceUpdateFormCloseEventArgs&) {
        _isEndProcedure = true;
        EnterProcedurePreloadTable();
    });
    // Owner and flag must be set before CheckVersion. If the result arrived during that call, a
    // missing owner would block the transition, and a later reset would undo the end flag.
    _ProcedureOwner = &owner;
    _isEndProcedure = false;
    if (GameManager* manager = GameManager::Instance()) {
        manager->CheckVersion();
    }
}

void ProcedureForceUpdate::OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
    Framework::ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    if (_isEndProcedure) {
        return;
    }
    ++i;
    // With a limit of five, steps 1 to 5 are reported at updates 35, 70, 105, 140 and 175; update
    // 210 reports nothing.
    if (i % 35 == 0) {
        ++_CurLoadedN;
        if (_CurLoadedN <= PreloadConfig::CheckForceUpdateLength) {
            StartupProgress::Fire(_CurLoadedN);
        }
    }
}

void ProcedureForceUpdate::OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) {
    m_subscriptions.Clear();
    Framework::ProcedureBase::OnLeave(owner, isShutdown);
}

void ProcedureForceUpdate::EnterProcedurePreloadTable() {
    // Stops a late or repeated event from forcing a transition once another procedure is current.
    if (_ProcedureOwner == nullptr || !_ProcedureOwner->IsCurrent<ProcedureForceUpdate>()) {
        return;
    }
    _ProcedureOwner->SetData("NextSceneId", 0);
    // Hands on the full share even if the check ended before the counter got there, so the next
    // procedure starts from a fixed number.
    _ProcedureOwner->SetData("LoadedN", PreloadConfig::CheckForceUpdateLength);
    ChangeState<ProcedurePreloadTable>(*_ProcedureOwner);
}

} // namespace Korvani::Plinthra
