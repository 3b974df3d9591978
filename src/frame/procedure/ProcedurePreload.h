// Preload: loads the language, form and scene tables, then hands over to the version check.
#pragma once

#include "frame/procedure/ProcedureBase.h"

namespace Korvani::Plinthra {

class ProcedurePreload : public ProcedureBase {
public:
    [[nodiscard]] bool UseNativeDialog() const override { return true; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
};

} // namespace Korvani::Plinthra
