// Which stand-in plays each vendor sign-in service in this process. The game installs the desktop ones
// when nothing is installed; tests install their doubles before the game asks.
#pragma once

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
    // Forgets every installed stand-in.
    static void Reset();
};

} // namespace Engine
