// CheckUserData: the one-time migration of the previous version's database, then the cloud check of the
// save; the loading form counts up to ten steps while the check runs.
#pragma once

#include "frame/procedure/ProcedureBase.h"
#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class ProcedureCheckUserData : public ProcedureBase {
public:
    [[nodiscard]] bool UseNativeDialog() const override { return false; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
    void OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) override;

private:
    void CheckUserDataEnd();

    Framework::EventSubscriptions m_subscriptions;
    int _CurLoadedN = 0;
    int _PreLoadedN = 0;
    Framework::ProcedureOwner* m_ProcedureOwner = nullptr;
    bool _checkEnd = false;
    int i = 0;
};

} // namespace Korvani::Plinthra
