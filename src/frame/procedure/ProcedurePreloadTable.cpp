/*
 * Loads a second set of tables and carries the running step count from one procedure to the next.
 * The count arrives in the owner's LoadedN, grows by one per loaded table, and is written back
 * before the change to ProcedureCheckUserData. OnUpdate polls the loader and moves on when nothing
 * is outstanding.
 */
#include "frame/procedure/ProcedurePreloadTable.h"

#include "frame/DebugUtils.h"
#include "frame/PreloadConfig.h"
#include "frame/procedure/ProcedureCheckUserData.h"
#include "frame/procedure/StartupProgress.h"

namespace Korvani::Plinthra {

void ProcedurePreloadTable::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    m_ProcedureOwner = &owner;
    _PreLoadedN = owner.GetData("LoadedN");
    DebugUtils::Log(DebugType::DataTable, "===ProcedurePreloadTable====");
    m_tables.Start(this, PreloadConfig::PreloadDataTableNames, [this](const std::string& assetPath) {
        // With 3 steps handed over, the second table to arrive reports 5.
        ++m_loadedN;
        StartupProgress::Fire(m_loadedN + _PreLoadedN, "正在加载文件：[" + assetPath + "]。");
    });
    DebugUtils::Log(DebugType::DataTable, "end table");
}

void ProcedurePreloadTable::OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
    Framework::ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    if (!m_tables.AllLoaded()) {
        return;
    }
    owner.SetData("NextSceneId", 0);
    owner.SetData("LoadedN", m_loadedN + _PreLoadedN);
    ChangeState<ProcedureCheckUserData>(owner);
}

void ProcedurePreloadTable::OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) {
    m_tables.Stop();
    Framework::ProcedureBase::OnLeave(owner, isShutdown);
}

} // namespace Korvani::Plinthra
