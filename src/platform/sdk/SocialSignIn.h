// The social network's SDK as the game sees it: initialisation (with the news that its own screens cover
// or uncover the game), activation, the logged-in user and its access token, login with read permissions,
// logout, graph requests and app requests to friends. Every answer arrives on a later frame, never inside
// the call.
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

enum class GraphMethod { Get, Delete };

// A graph answer: the reply's raw JSON text, and an error text that is empty on success.
struct GraphResult {
    std::string rawText{};
    std::string error{};
};

// An app request to chosen friends; `data` travels with it and comes back when the friend reads it.
struct AppRequest {
    std::string message{};
    std::vector<std::string> to{};
    std::string data{};
    std::string title{};
};

// The dialog's answer: its raw JSON text (the request id, the recipients, maybe a "cancelled" flag) and an
// error text that is empty on success.
struct AppRequestResult {
    std::string rawText{};
    std::string error{};
};

class ISocialSignIn {
public:
    using InitCallback = std::function<void()>;
    // True when the game is shown again, false while the network's own screens cover it.
    using HideCallback = std::function<void(bool shown)>;
    using LoginCallback = std::function<void(const SocialLoginResult&)>;
    using GraphCallback = std::function<void(const GraphResult&)>;
    using AppRequestCallback = std::function<void(const AppRequestResult&)>;

    virtual ~ISocialSignIn() = default;

    virtual void Init(InitCallback onInitialised, HideCallback onHideGame) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // Tells the network the app came to the front.
    virtual void ActivateApp() = 0;
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;
    // Empty while nobody is logged in.
    [[nodiscard]] virtual std::string UserId() const = 0;
    [[nodiscard]] virtual std::string AccessToken() const = 0;
    [[nodiscard]] virtual std::string AppId() const = 0;
    virtual void LogIn(const std::vector<std::string>& readPermissions, LoginCallback callback) = 0;
    // The session ends on a later frame; IsLoggedIn turns false then.
    virtual void LogOut() = 0;
    // `path` is relative to the graph's root ("me?fields=name").
    virtual void Graph(const std::string& path, GraphMethod method, GraphCallback callback) = 0;
    virtual void SendAppRequest(const AppRequest& request, AppRequestCallback callback) = 0;
};

} // namespace Engine
