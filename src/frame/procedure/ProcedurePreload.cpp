#include "frame/procedure/ProcedurePreload.h"

#include "platform/core/Log.h"

namespace Korvani::Plinthra {

void ProcedurePreload::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    owner.SetData("NextSceneId", 0);
    Engine::Log::Info("Procedure", "Preload: entered");
}

} // namespace Korvani::Plinthra
