#include "playerdata/KVAppleHelper.h"

#include "frame/DebugUtils.h"

namespace Korvani::Plinthra {

void KVAppleHelper::ShowAppTrackingRequest() {
    DebugUtils::SendLogToServer("show app tracking request");
}

} // namespace Korvani::Plinthra
