/*
 * Recovers user data, starts the network check of the save and waits for its end event before
 * moving to login. The event handler only completes the progress count and raises a flag; the next
 * update sees the flag and changes state. "LoadedN" in the owner's data carries the progress count
 * in from the earlier procedure and on to the next.
 */
#include "frame/procedure/ProcedureCheckUserData.h"

#include "frame/DebugUtils.h"
#include "frame/PreloadConfig.h"
#include "frame/procedure/ProcedureLogin.h"
#include "frame/procedure/StartupProgress.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataNetwork.h"
#include "playerdata/UserDataRecover.h"
#include "services/analytics/DataAnalyticsManager.h"

namespace Korvani::Plinthra {

void ProcedureCheckUserData::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    m_ProcedureOwner = &owner;
    // Subscribed before the check starts, so an end event raised during that call is not missed.
    m_subscriptions.On<CheckUserDataEventArgs>([this](void*, CheckUserDataEventArgs&) { CheckUserDataEnd(); });
    // Read before the check as well, because CheckUserDataEnd adds it to the reported progress.
    _PreLoadedN = owner.GetData("LoadedN");
    if (UserDataRecover* recover = UserDataRecover::Instance()) {
        recover->Recover();
    }
    if (UserDataNetwork* network = UserDataNetwork::Instance()) {
        network->CheckUserDataFromNetwork();
    }
}

void ProcedureCheckUserData::OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
    Framework::ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    ++i;
    // One step per 60 updates, not per second: with 30 steps carried in, the 120th update reports
    // 32. Beyond the limit nothing is reported, but waiting goes on.
    if (i % 60 == 0) {
        ++_CurLoadedN;
        if (_CurLoadedN <= PreloadConfig::CheckUserDataLength) {
            StartupProgress::Fire(_CurLoadedN + _PreLoadedN);
        }
    }
    if (_checkEnd) {
        owner.SetData("LoadedN", _CurLoadedN + _PreLoadedN);
        ChangeState<ProcedureLogin>(owner);
    }
}

void ProcedureCheckUserData::OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) {
    m_subscriptions.Clear();
    Framework::ProcedureBase::OnLeave(owner, isShutdown);
}

void ProcedureCheckUserData::CheckUserDataEnd() {
    // Jumps to the full share, however few steps the updates had counted.
    _CurLoadedN = PreloadConfig::CheckUserDataLength;
    const int loaded = _CurLoadedN + _PreLoadedN;
    DebugUtils::Log(DebugType::UserData,
                    "loaded:" + std::to_string(loaded) + " totel:" + std::to_string(PreloadConfig::GetPreloadSize()));
    StartupProgress::Fire(loaded);
    _checkEnd = true;
    DataAnalyticsManager::Instance()->Init();
}

} // namespace Korvani::Plinthra
