/*
 * Loads the main scene behind a loading form and enters the main procedure shortly after it
 * arrives. OnEnter subscribes to the load events, finds the scene's asset in the Scene table and
 * starts the load with this object as user data. Success starts a short timer whose callback
 * raises a flag, and OnUpdate turns that flag into the state change. Failures are reported and
 * leave the flag down, so the procedure stays where it is.
 */
#include "frame/procedure/ProcedureLoadMainScene.h"

#include "forms/SceneLoadManager.h"
#include "forms/UIExtension.h"
#include "frame/GameComponents.h"
#include "frame/GameEntry.h"
#include "frame/LanguageManager.h"
#include "frame/PreloadConfig.h"
#include "frame/TimerManager.h"
#include "frame/datatable/DRScene.h"
#include "frame/procedure/ProcedureMain.h"
#include "frame/procedure/StartupFailure.h"
#include "frame/procedure/StartupProgress.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/SceneLoadEvents.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"

namespace Korvani::Plinthra {

void ProcedureLoadMainScene::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    if (GameEntry::LGlobaData != nullptr) {
        GameEntry::LGlobaData->Init();
    }
    LanguageManager::Instance()->StoreSystemLanguage();
    // Cleared on entry, so a flag left from an earlier visit cannot end this one before its scene
    // has loaded.
    m_IsChangeSceneComplete = false;
    m_subscriptions.On<Framework::LoadSceneSuccessEventArgs>([this](void*, Framework::LoadSceneSuccessEventArgs& e) {
        // Load events reach subscribers for other scenes too; the user data given to
        // AsyncLoadScene singles out this procedure's own load.
        if (e.UserData != this) {
            return;
        }
        DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::loading,
                                                                {{"loading", std::string("gameplay_loading_done")}});
        // Without a timer component the delay is dropped, since nothing else would raise the flag.
        if (GameEntry::Timer == nullptr) {
            m_IsChangeSceneComplete = true;
            return;
        }
        // The callback captures this object and only sets the flag; the state change itself
        // happens in OnUpdate.
        GameEntry::Timer->AddCountDownTimer(
            "ChangeScene", kChangeSceneDelay, {}, [this] { m_IsChangeSceneComplete = true; }, TimerType::Seconds, false,
            true);
    });
    m_subscriptions.On<Framework::LoadSceneFailureEventArgs>([this](void*, Framework::LoadSceneFailureEventArgs& e) {
        if (e.UserData == this) {
            StartupFailure::Report("scene " + e.SceneAssetName + " (" + e.ErrorMessage + ")", false);
        }
    });
    (void)owner.GetData("NextSceneId");
    (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::LoadSceneForm);
    // A missing component, table or row ends in the same null row, so one report below covers the
    // three cases.
    const auto* scenes = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRScene>() : nullptr;
    const DRScene* row = scenes != nullptr ? scenes->GetDataRow(kMainSceneRow) : nullptr;
    if (row == nullptr) {
        StartupFailure::Report("scene row " + std::to_string(kMainSceneRow) + " of table Scene", false);
    } else if (SceneLoadManager* loader = SceneLoadManager::Instance()) {
        loader->AsyncLoadScene(row->AssetName(), this, false, LoadSceneMode::Single);
    }
    // Steps finished by earlier procedures, used as the offset for the progress reported in
    // OnUpdate.
    _PreLoadedN = owner.GetData("LoadedN");
}

void ProcedureLoadMainScene::OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
    Framework::ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    ++i;
    // One step per ten updates: with 40 carried in, the 20th update reports 42. Past the limit the
    // count is no longer reported, so a slow load cannot run into a later share.
    if (i % 10 == 0) {
        ++_CurLoadedN;
        if (_CurLoadedN <= PreloadConfig::LoadMainSenceLength) {
            StartupProgress::Fire(_CurLoadedN + _PreLoadedN);
        }
    }
    if (m_IsChangeSceneComplete) {
        ChangeState<ProcedureMain>(owner);
    }
}

void ProcedureLoadMainScene::OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) {
    m_subscriptions.Clear();
    // Leaving within the delay would otherwise let the timer call back into a procedure that is no
    // longer active.
    if (GameEntry::Timer != nullptr) {
        GameEntry::Timer->RemoveCountDownTimer("ChangeScene");
    }
    Framework::ProcedureBase::OnLeave(owner, isShutdown);
}

} // namespace Korvani::Plinthra
