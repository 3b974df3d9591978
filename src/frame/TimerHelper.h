// The server-synchronised clock: the game server's UTC time carried forward by the engine's real-time
// counter, asked for at start, when the game regains focus and when the network comes back. Until the
// first answer, and after four failed requests in a row, it follows the device clock.
#pragma once

#include "frame/SceneSingleton.h"
#include "platform/net/Http.h"

#include <cstdint>
#include <string>

namespace Korvani::Plinthra {

class TimerHelper : public SceneSingleton<TimerHelper> {
public:
    static constexpr const char* kServerTimePath = "/fenmoor/get_server_time.php";
    // Stored preference: 1 keeps the clock on the device and never asks the server.
    static constexpr const char* kUserLocalTimeKey = "UserLocalTime";
    static constexpr int MAX_TIME_OF_TRY = 3;
    static constexpr int timeOutTime = 7;
    // Waits between tries grow from the first one, doubling, up to the last; a refusing server is then
    // asked again only after a pause that grows the same way for each run of tries that failed.
    static constexpr double kFirstRetrySeconds = 1.0;
    static constexpr double kMaxRetrySeconds = 8.0;
    static constexpr double kFirstPauseSeconds = 30.0;
    static constexpr double kMaxPauseSeconds = 600.0;
    // base * 2^(n-1), at most `most`; n from 1.
    [[nodiscard]] static double Backoff(double base, double most, int n);

    void Init() override;
    // Stamps the clock with the device time now, unless a server time has already set it.
    void OnInit();

    // Ticks (100 ns from 0001-01-01) of the server clock now; the device UTC clock until it is set.
    [[nodiscard]] std::int64_t GetServerUtcNow() const;
    // Ticks of the local wall clock now, refreshed every frame.
    [[nodiscard]] std::int64_t GetServerLocalNow() const;
    // Ticks of the server clock now in the device's time zone.
    [[nodiscard]] std::int64_t GetServerTimeLocal() const;
    // Unix seconds of the device UTC clock (not the server clock).
    [[nodiscard]] static std::int64_t GetLocalTimestamp();

    [[nodiscard]] bool isServerTimeSet() const noexcept { return _isServerTimeSetted; }
    [[nodiscard]] bool isRequesting() const noexcept { return _isRequestingServerTime; }
    [[nodiscard]] bool isWaitingForNetwork() const noexcept { return _waitNetConnection; }
    [[nodiscard]] const std::string& serverTimeUrl() const noexcept { return _serverTimeUrl; }

    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

protected:
    void OnDestroyed() override;

private:
    void StartRequestCycle();
    Engine::Routine RequestCycle();
    void SetServerTime(const std::string& text);
    void Refresh();
    [[nodiscard]] double ElapsedSinceReceived() const;

    std::string _serverTimeUrl;
    std::int64_t _serverTimeReceivedTime = 0;      // ticks, UTC
    std::int64_t _serverTimeReceivedLocalTime = 0; // ticks, local
    double _serverTimeReceivedAt = 0;              // engine real time
    bool _isRequestingServerTime = false;
    bool _isServerTimeSetted = false;
    int timeOfTry = 0;
    bool _waitNetConnection = false;
    // A network that never went away does not mean the server came back: runs of tries that failed in a row,
    // the moment the next run may start, and whether the network was lost while waiting (its return starts
    // a run at once).
    int _failedRuns = 0;
    double _nextRunAt = 0;
    bool _sawNetworkLoss = false;
    std::int64_t _serverUtcNow = 0;
    std::int64_t _serverUtcNow2LocalTime = 0;
    Engine::HttpHandle _request;
};

} // namespace Korvani::Plinthra
