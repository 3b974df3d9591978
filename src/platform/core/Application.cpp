/*
 * Keeps a few process-wide facts in globals that the static methods read and set. Requests are
 * mostly just recorded: Quit raises a flag that other code has to poll, and OpenURL adds to a list
 * before it tries the browser.
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace Engine {
namespace {
NetworkReachability g_reach = NetworkReachability::ReachableViaLocalAreaNetwork;
std::vector<std::string> g_urls;
bool g_quit = false;
// Headless is the starting state, so no browser is opened until SetHeadless(false) is called.
bool g_headless = true;
} // namespace

NetworkReachability Application::internetReachability() noexcept {
    return g_reach;
}
void Application::SetInternetReachability(NetworkReachability reachability) noexcept {
    g_reach = reachability;
}

void Application::OpenURL(const std::string& url) {
    // Recorded first, so the list also holds addresses that failed to open.
    g_urls.push_back(url);
    if (g_headless) {
        Log::Info("Application", "open url (headless, not opened): " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Application", std::string("cannot open url: ") + SDL_GetError());
    }
}

// Refers to the live list, which OpenURL extends and Reset empties.
const std::vector<std::string>& Application::OpenedUrls() noexcept {
    return g_urls;
}
void Application::Quit() noexcept {
    g_quit = true;
}
bool Application::IsQuitRequested() noexcept {
    return g_quit;
}
bool Application::isPlaying() noexcept {
    return true;
}
bool Application::isHeadless() noexcept {
    return g_headless;
}
void Application::SetHeadless(bool headless) noexcept {
    g_headless = headless;
}

const std::string& Application::version() noexcept {
    static const std::string v = "1.0.0";
    return v;
}

// The headless flag is left as it is.
void Application::Reset() {
    g_reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    g_urls.clear();
    g_quit = false;
}

} // namespace Engine
