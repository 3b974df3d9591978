// PreloadTable: the game's other tables, each reported on the loading form as it arrives.
#pragma once

#include "frame/procedure/ProcedureBase.h"
#include "frame/procedure/TableLoader.h"

namespace Korvani::Plinthra {

class ProcedurePreloadTable : public ProcedureBase {
public:
    [[nodiscard]] bool UseNativeDialog() const override { return true; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
    void OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) override;

private:
    TableLoader m_tables;
    int m_loadedN = 0;
    Framework::ProcedureOwner* m_ProcedureOwner = nullptr;
    int _PreLoadedN = 0;
};

} // namespace Korvani::Plinthra
