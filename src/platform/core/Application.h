// Application-wide facts and requests: network reachability, opening a URL, quitting, the platform.
#pragma once

#include <string>
#include <vector>

namespace Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    [[nodiscard]] static NetworkReachability internetReachability() noexcept;
    static void SetInternetReachability(NetworkReachability reachability) noexcept;

    // Opens the address in the desktop's browser, except in headless runs, which only record it.
    static void OpenURL(const std::string& url);
    [[nodiscard]] static const std::vector<std::string>& OpenedUrls() noexcept;

    // Ends the run after the current frame.
    static void Quit() noexcept;
    [[nodiscard]] static bool IsQuitRequested() noexcept;
    [[nodiscard]] static bool isPlaying() noexcept;

    [[nodiscard]] static bool isHeadless() noexcept;
    static void SetHeadless(bool headless) noexcept;
    [[nodiscard]] static const std::string& version() noexcept;

    static void Reset();
};

} // namespace Engine
