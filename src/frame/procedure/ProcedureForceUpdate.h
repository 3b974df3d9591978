// ForceUpdate: the version check with the loading form's first five progress steps; goes on unless a
// forced update prompt is open.
#pragma once

#include "frame/procedure/ProcedureBase.h"
#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class ProcedureForceUpdate : public ProcedureBase {
public:
    [[nodiscard]] bool UseNativeDialog() const override { return true; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
    void OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) override;

private:
    void EnterProcedurePreloadTable();

    Framework::EventSubscriptions m_subscriptions;
    Framework::ProcedureOwner* _ProcedureOwner = nullptr;
    bool _isEndProcedure = false;
    int i = 0;
    int _CurLoadedN = 0;
};

} // namespace Korvani::Plinthra
