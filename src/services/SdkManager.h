// The service-kit manager: starts the analytics, attribution and crash-report kits one frame after launch,
// without holding up start-up.
#pragma once

#include "frame/SceneSingleton.h"

class SdkManager : public SceneSingleton<SdkManager> {
public:
    // Returns at once; the kits start on the next frame, in order.
    void InitSDK();

    static inline bool firebaseInitSuccess = false;
    [[nodiscard]] bool kitsStarted() const noexcept { return m_kitsStarted; }

    // Adds the social-network and game sign-in components to this object.
    void Start() override;

private:
    Engine::Routine StartKits();
    bool m_kitsStarted = false;
};
