// The service-kit manager: starts the analytics, attribution and crash-report kits one frame after launch,
// without holding up start-up.
#pragma once

#include "frame/SceneSingleton.h"

#include <atomic>

class SdkManager : public SceneSingleton<SdkManager> {
public:
    // Returns at once; the kits start on the next frame, in order.
    void InitSDK();

    // Written by the crash-report kit's check on a worker thread, read by the crash-report hook on any.
    static inline std::atomic<bool> firebaseInitFinished = false;
    static inline std::atomic<bool> firebaseInitSuccess = false;
    [[nodiscard]] static bool IsTAInitialized();
    [[nodiscard]] bool kitsStarted() const noexcept { return m_kitsStarted; }

    // Adds the social-network and game sign-in components to this object.
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Routine StartKits();
    static void CheckCrashReportKit();
    bool m_kitsStarted = false;
};
