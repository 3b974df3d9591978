#include "frame/procedure/ProcedureSplash.h"

#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/procedure/ProcedurePreload.h"
#include "platform/framework/CoreComponents.h"

namespace Korvani::Plinthra {

void ProcedureSplash::OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
    Framework::ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    bool editor = GameEntry::Base != nullptr && GameEntry::Base->editorResourceMode;
    bool package =
        GameEntry::Resource != nullptr && GameEntry::Resource->resourceMode == Framework::ResourceMode::Package;
    if (!editor && !package) {
        // The updatable resource modes are not shipped: the game always runs its resources from the build.
        DebugUtils::Error("Procedure", "Splash: unsupported resource mode; continuing with the built-in resources");
    }
    ChangeState<ProcedurePreload>(owner);
}

} // namespace Korvani::Plinthra
