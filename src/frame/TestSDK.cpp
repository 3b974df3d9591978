/*
 * Tries two services by hand: a reward video is shown only when one is loaded, otherwise the log
 * says so, and a Facebook login starts only when its helper exists.
 */
#include "frame/TestSDK.h"

#include "frame/DebugUtils.h"
#include "services/ads/GameAdManager.h"
#include "services/social/KVFacebookHelper.h"

namespace Korvani::Plinthra {

void TestSDK::TestAds() {
    GameAdManager* ads = GameAdManager::Instance();
    if (ads != nullptr && ads->IsRewardVideoLoaded()) {
        DebugUtils::Log(DebugType::SDK, "ads  loaded");
        ads->ShowRewardVideo({});
    } else {
        DebugUtils::Log(DebugType::SDK, "ads not loaded");
    }
}

void TestSDK::TestFBLogin() {
    if (KVFacebookHelper* facebook = KVFacebookHelper::Instance()) {
        facebook->LoginWithFacebook();
    }
}

} // namespace Korvani::Plinthra
