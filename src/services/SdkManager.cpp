#include "services/SdkManager.h"

#include "frame/GlobalVariables.h"
#include "platform/core/Log.h"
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
    Engine::Log::Debug("SDK", "starting the analytics kit");
    ThinkingAnalyticsManager::Start();
    // The first use of the save: loads or creates it and starts the save scheduler.
    if (auto* users = Korvani::Plinthra::UserDataManager::Instance()) {
        (void)users->GetUserData();
    }
    Engine::Log::Debug("SDK", "starting the attribution kit");
    // Desktop builds are not sold through the Amazon store.
    GlobalVariables::Channel = "GooglePlay";
    Engine::Log::Debug("SDK", "channel " + GlobalVariables::Channel);
    Engine::Log::Debug("SDK", "starting the crash-report kit");
    m_kitsStarted = true;
}
