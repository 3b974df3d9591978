/*
 * Reduces both Apple entry points to log lines: the tracking notice goes to the log server, the
 * sign-in to the SDK log.
 */
#include "playerdata/KVAppleHelper.h"

#include "frame/DebugUtils.h"

namespace Korvani::Plinthra {

void KVAppleHelper::ShowAppTrackingRequest() {
    DebugUtils::SendLogToServer("show app tracking request");
}

void KVAppleHelper::LoginWithApple() {
    DebugUtils::Log(DebugType::SDK, "Sign in with Apple is not offered on this platform");
}

} // namespace Korvani::Plinthra
