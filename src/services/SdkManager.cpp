#include "services/SdkManager.h"

#include "frame/DebugUtils.h"
#include "frame/GlobalVariables.h"
#include "playerdata/KVGooglePlayHelper.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/ThinkingAnalyticsManager.h"
#include "services/social/KVFacebookHelper.h"

void SdkManager::Start() {
    gameObject()->AddComponent<KVFacebookHelper>();
    gameObject()->AddComponent<Korvani::Plinthra::KVGooglePlayHelper>();
}

void SdkManager::InitSDK() {
    StartRoutine(StartKits());
}

Engine::Routine SdkManager::StartKits() {
    co_await Engine::NextFrame();
    DebugUtils::Debug("SDK", "starting the analytics kit");
    ThinkingAnalyticsManager::Start();
    // The first use of the save: loads or creates it and starts the save scheduler.
    if (auto* users = Korvani::Plinthra::UserDataManager::Instance()) {
        (void)users->GetUserData();
    }
    DebugUtils::Debug("SDK", "starting the attribution kit");
    // Desktop builds are not sold through the Amazon store.
    GlobalVariables::Channel = "GooglePlay";
    DebugUtils::Debug("SDK", "channel " + GlobalVariables::Channel);
    DebugUtils::Debug("SDK", "starting the crash-report kit");
    m_kitsStarted = true;
}
