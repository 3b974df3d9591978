// The base of the game's start-up procedures.
#pragma once

#include "platform/framework/Procedure.h"

namespace Korvani::Plinthra {

class ProcedureBase : public Framework::ProcedureBase {
public:
    // Whether the procedure runs before the game's own dialogs can be shown.
    [[nodiscard]] virtual bool UseNativeDialog() const = 0;
};

} // namespace Korvani::Plinthra
