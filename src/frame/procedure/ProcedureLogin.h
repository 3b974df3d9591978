// Login: the start screen waits for the play button or a social-network sign-in.
#pragma once

#include "frame/procedure/ProcedureBase.h"
#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class ProcedureLogin : public ProcedureBase {
public:
    [[nodiscard]] bool UseNativeDialog() const override { return false; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
    void OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) override;

private:
    Framework::EventSubscriptions m_subscriptions;
    bool m_LoginSuccess = false;
    Framework::ProcedureOwner* m_procedureOwner = nullptr;
};

} // namespace Korvani::Plinthra
