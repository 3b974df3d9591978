/*
 * Swaps the loading form for the login form and waits for the login event. The handler only sets a
 * flag, and the next update starts loading the main scene. Progress in "LoadedN" is left untouched
 * here, so the scene procedure continues from the earlier count.
 */
#include "frame/procedure/ProcedureLogin.h"

#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/procedure/ProcedureLoadMainScene.h"
#include "frame/procedure/StartupFailure.h"
#include "playerdata/PlayerDataEvents.h"

namespace Korvani::Plinthra {

void ProcedureLogin::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    m_procedureOwner = &owner;
    // Reset before subscribing, so each entry needs a new login event.
    m_LoginSuccess = false;
    m_subscriptions.On<LoginSuccessEventArgs>([this](void*, LoginSuccessEventArgs&) { m_LoginSuccess = true; });
    // The loading form sits in a group above the start screen and would hide its play button.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::LoadingForm);
    // A failed open is reported, because without the form the player has no start screen to go on
    // from.
    if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::LoginForm)) {
        StartupFailure::Report("form LoginForm", false);
    }
}

void ProcedureLogin::OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
    Framework::ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    if (m_LoginSuccess) {
        // The same number as ProcedureLoadMainScene::kMainSceneRow, the row that procedure looks
        // up in the Scene table.
        owner.SetData("NextSceneId", 2);
        ChangeState<ProcedureLoadMainScene>(owner);
    }
}

void ProcedureLogin::OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) {
    m_subscriptions.Clear();
    Framework::ProcedureBase::OnLeave(owner, isShutdown);
}

} // namespace Korvani::Plinthra
