#include "frame/procedure/ProcedureMain.h"

namespace Korvani::Plinthra {

void ProcedureMain::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    s_isInMain = true;
}

void ProcedureMain::OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) {
    s_isInMain = false;
    Framework::ProcedureBase::OnLeave(owner, isShutdown);
}

} // namespace Korvani::Plinthra
