// The game sign-in service (Play Games) as the game sees it: availability, set-up with an id-token
// request, authentication of the local user and sign-out. Answers arrive on a later frame, never inside
// the call.
#pragma once

#include <functional>
#include <string>

namespace Engine {

class IGameSignIn {
public:
    using AuthCallback = std::function<void(bool success, const std::string& error)>;

    virtual ~IGameSignIn() = default;

    // Whether the device's services answered "available".
    [[nodiscard]] virtual bool IsAvailable() const = 0;
    virtual void Activate() = 0;
    virtual void Authenticate(AuthCallback callback) = 0;
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    // Empty while nobody is signed in.
    [[nodiscard]] virtual std::string UserId() const = 0;
    [[nodiscard]] virtual std::string UserName() const = 0;
    [[nodiscard]] virtual std::string IdToken() const = 0;
    virtual void SignOut() = 0;
};

} // namespace Engine
