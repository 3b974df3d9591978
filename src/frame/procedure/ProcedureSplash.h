// Splash: on its first update, Preload (editor-resource or package mode) or the version check otherwise.
#pragma once

#include "frame/procedure/ProcedureBase.h"

namespace Korvani::Plinthra {

class ProcedureSplash : public ProcedureBase {
public:
    [[nodiscard]] bool UseNativeDialog() const override { return true; }
    void OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
};

} // namespace Korvani::Plinthra
