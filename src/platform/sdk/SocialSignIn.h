// The social network's SDK as the game sees it: initialisation, the logged-in user and its access token,
// login with read permissions and logout. Every answer arrives on a later frame, never inside the call.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct SocialLoginResult {
    bool loggedIn = false;
    bool cancelled = false;
    std::string error{};
    std::string userId{};
    std::string accessToken{};
};

class ISocialSignIn {
public:
    using InitCallback = std::function<void()>;
    using LoginCallback = std::function<void(const SocialLoginResult&)>;

    virtual ~ISocialSignIn() = default;

    virtual void Init(InitCallback onInitialised) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;
    // Empty while nobody is logged in.
    [[nodiscard]] virtual std::string UserId() const = 0;
    [[nodiscard]] virtual std::string AccessToken() const = 0;
    virtual void LogIn(const std::vector<std::string>& readPermissions, LoginCallback callback) = 0;
    // The session ends on a later frame; IsLoggedIn turns false then.
    virtual void LogOut() = 0;
};

} // namespace Engine
