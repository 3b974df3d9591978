// Main: the procedure the game stays in once start-up is done; the popup queue runs only while it is current.
#pragma once

#include "frame/procedure/ProcedureBase.h"

namespace Korvani::Plinthra {

class ProcedureMain : public ProcedureBase {
public:
    [[nodiscard]] bool UseNativeDialog() const override { return false; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
    void OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) override;

    [[nodiscard]] static bool IsInMain() noexcept { return s_isInMain; }

private:
    static inline bool s_isInMain = false;
};

} // namespace Korvani::Plinthra
