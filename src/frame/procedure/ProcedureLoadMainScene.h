// LoadMainScene: loads the map's scene behind the scene-loading form, then goes to Main 0.05 s after the
// scene has arrived.
#pragma once

#include "frame/procedure/ProcedureBase.h"
#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra {

class ProcedureLoadMainScene : public ProcedureBase {
public:
    static constexpr int kMainSceneRow = 2;
    static constexpr float kChangeSceneDelay = 0.05f;

    [[nodiscard]] bool UseNativeDialog() const override { return false; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
    void OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) override;

private:
    Framework::EventSubscriptions m_subscriptions;
    bool m_IsChangeSceneComplete = false;
    int _CurLoadedN = 0;
    int _PreLoadedN = 0;
    int i = 0;
};

} // namespace Korvani::Plinthra
