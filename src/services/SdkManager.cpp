/*
 * Brings up the service kits in one coroutine: analytics first, then attribution, which takes its
 * user id from analytics, then the channel and device properties, and last the crash-report check.
 * InitSDK starts the coroutine, while the per-frame and focus callbacks drive property updates and
 * repeat the analytics-ready event. The crash-report check answers through two atomic flags, which
 * FirebaseManager reads to decide what becomes of its queue.
 */
#include "services/SdkManager.h"

#include "frame/DebugUtils.h"
#include "frame/GameSettings.h"
#include "frame/GlobalVariables.h"
#include "platform/core/Device.h"
#include "platform/framework/GameEvent.h"
#include "platform/sdk/SdkServices.h"
#include "playerdata/KVGooglePlayHelper.h"
#include "playerdata/UserDataManager.h"
#include "services/ServiceEvents.h"
#include "services/analytics/ThinkingAnalyticsManager.h"
#include "services/social/KVFacebookHelper.h"

#include <exception>

void SdkManager::Start() {
    gameObject()->AddComponent<KVFacebookHelper>();
    gameObject()->AddComponent<Korvani::Plinthra::KVGooglePlayHelper>();
}

bool SdkManager::IsTAInitialized() {
    return ThinkingAnalyticsManager::IsStarted();
}

void SdkManager::InitSDK() {
    StartRoutine(StartKits());
}

void SdkManager::Update() {
    // Runs each frame, whether or not StartKits has got as far as starting analytics.
    ThinkingAnalyticsManager::SendUserPropertyUpdate();
}

void SdkManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        return;
    }
    if (auto* events = Framework::Events()) {
        // Listeners get this event again on each return of focus, so their handling must bear
        // repeats.
        events->Fire(this, TaInitFinishEventArgs::Acquire());
    }
}

Engine::Routine SdkManager::StartKits() {
    co_await Engine::NextFrame();
    DebugUtils::Debug("SDK", "sdk init start");

    DebugUtils::Debug("SDK", "init ThinkingAnalytics start");
    DebugUtils::Log(DebugType::Analytics, "InitThinkingAnalytics");
    ThinkingAnalyticsManager::Start();
    // The account is the save's uid: the first use of the save loads or creates it.
    std::string uid;
    if (auto* users = Korvani::Plinthra::UserDataManager::Instance()) {
        if (auto data = users->GetUserData()) {
            uid = data->Uid();
        }
    }
    // With no manager or no save the uid is empty, and the login is still made.
    ThinkingAnalyticsManager::Login(uid);
    DebugUtils::Debug("SDK", "init ThinkingAnalytics end");
    if (auto* events = Framework::Events()) {
        events->Fire(this, TaInitFinishEventArgs::Acquire());
    }

    auto attribution = Engine::SdkServices::Attribution();
    // Set before Start, so that the attribution kit has the id from the outset; the id itself is
    // read only after the analytics login above.
    attribution->SetCustomerUserId(ThinkingAnalyticsManager::DistinctId());
    DebugUtils::Debug("SDK", "init Appsflyer start");
    attribution->Start();
    DebugUtils::Debug("SDK", "init Appsflyer end");

    DebugUtils::Debug("SDK", "get channel and update ta  start");
    // Assigned before the property update below, which sends it.
    GlobalVariables::Channel = GameSettings::Get().amazonStore ? "Amazon" : "GooglePlay";
    DebugUtils::Log(DebugType::Analytics, "GetAnalysisData");
    ThinkingAnalyticsManager::TriggerUserPropertyUpdate({
        {"device_id", ThinkingAnalyticsManager::DeviceId()},
        {"channel", GlobalVariables::Channel},
        {"os", Engine::Device::OperatingSystem()},
        {"device_type", Engine::Device::Model()},
    });
    DebugUtils::Debug("SDK", "get channel and update ta  end");

    DebugUtils::Debug("SDK", "check firebase");
    CheckCrashReportKit();
    DebugUtils::Debug("SDK", "sdk init end");
    // Says that the start steps have run, not that the crash-report check has answered;
    // firebaseInitFinished tells that.
    m_kitsStarted = true;
}

void SdkManager::CheckCrashReportKit() {
    try {
        // The answer comes on a worker thread: it only writes the two flags and log lines.
        Engine::SdkServices::CrashReporting()->CheckAndFixDependencies([](Engine::CrashDependencyStatus status) {
            if (status == Engine::CrashDependencyStatus::Available) {
                DebugUtils::Log(DebugType::Init, "check firebase dependencies success, firebase can be used");
                firebaseInitSuccess = true;
            } else {
                firebaseInitSuccess = false;
                DebugUtils::Error("Firebase", std::string("Could not resolve all Firebase dependencies: ") +
                                                  std::string(Engine::ToString(status)));
                DebugUtils::Error("Init", "check firebase dependencies failed, do not use firebase");
            }
            firebaseInitFinished = true;
        });
    } catch (const std::exception& error) {
        // A kit that throws counts as a finished, failed check, so waiting crash reports are
        // dropped and not held for good.
        firebaseInitFinished = true;
        firebaseInitSuccess = false;
        DebugUtils::Error("Firebase", std::string("FireBase init failed: ") + error.what());
    }
}
