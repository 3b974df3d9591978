// Which stand-in plays each vendor service in this process. The game installs the desktop ones
// when nothing is installed; tests install their doubles before the game asks.
#pragma once

#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/sdk/EventAnalytics.h"
#include "platform/sdk/GameSignIn.h"
#include "platform/sdk/SocialSignIn.h"

#include <memory>

namespace Engine {

class SdkServices {
public:
    [[nodiscard]] static std::shared_ptr<ISocialSignIn> Social();
    static void SetSocial(std::shared_ptr<ISocialSignIn> social);
    [[nodiscard]] static std::shared_ptr<IGameSignIn> GameSignIn();
    static void SetGameSignIn(std::shared_ptr<IGameSignIn> gameSignIn);
    // Sign in with Apple has no stand-in: it is never offered.
    [[nodiscard]] static constexpr bool IsAppleSignInSupported() noexcept { return false; }
    // The kits below answer the one installed, installing the desktop one when none is.
    [[nodiscard]] static std::shared_ptr<IEventAnalytics> Analytics();
    static void SetAnalytics(std::shared_ptr<IEventAnalytics> analytics);
    [[nodiscard]] static std::shared_ptr<IAttribution> Attribution();
    static void SetAttribution(std::shared_ptr<IAttribution> attribution);
    [[nodiscard]] static std::shared_ptr<ICrashReporting> CrashReporting();
    static void SetCrashReporting(std::shared_ptr<ICrashReporting> crashReporting);
    [[nodiscard]] static std::shared_ptr<IAdMediation> AdMediation();
    static void SetAdMediation(std::shared_ptr<IAdMediation> adMediation);
    // Forgets every installed stand-in.
    static void Reset();
};

} // namespace Engine
