/*
 * Keeps a clock as a stamp plus elapsed time: SetServerTime records a moment in UTC and local
 * ticks together with the engine time at which it was taken, and Refresh adds the engine time
 * passed since then. RequestCycle fetches the moment over HTTP, retrying with growing waits, and
 * _isRequestingServerTime keeps it to one run at a time. When a run gives up, it stamps the device
 * time and leaves Update to decide when the next run starts. Init must come first, as it sets the
 * url and the first stamps.
 */
#include "frame/TimerHelper.h"

#include "frame/DebugUtils.h"
#include "frame/GameSettings.h"
#include "frame/Utils.h"
#include "platform/core/Application.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "playerdata/NetReachAbility.h"

#include <algorithm>
#include <cmath>

namespace Korvani::Plinthra {
namespace {
constexpr const char* kCategory = "TimerHelper";

std::int64_t DeviceUtcTicks() {
    return Utils::TicksFromUnixMillis(Engine::WallClock::NowUnixMillis());
}

// The offset is looked up for the given instant, so daylight saving in force at that time is
// included. At UTC+2 the offset is 7200 seconds, and 72,000,000,000 ticks are added.
std::int64_t ToLocalTicks(std::int64_t utcTicks) {
    const std::int64_t offset = Engine::WallClock::UtcOffsetSeconds(Utils::UnixSecondsFromTicks(utcTicks));
    return utcTicks + offset * Utils::kTicksPerSecond;
}

// Strips whitespace at both ends and keeps it inside. RequestCycle relies on a body of nothing but
// whitespace coming back empty.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

const char* ReachabilityName(Engine::NetworkReachability reach) {
    switch (reach) {
    case Engine::NetworkReachability::NotReachable:
        return "NotReachable";
    case Engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case Engine::NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    return "";
}
} // namespace

// The url has to be in place before the cycle starts, because RequestCycle reads it for its first
// request. Clearing the set flag before Refresh makes that call move the local reading alone.
void TimerHelper::Init() {
    gameObject()->DontDestroyOnLoad();
    _serverTimeUrl = GameSettings::GameServerUrl(kServerTimePath);
    _isServerTimeSetted = false;
    _waitNetConnection = false;
    // The stamps OnInit makes, so the clock reads sensibly even before it is called.
    _serverTimeReceivedTime = DeviceUtcTicks();
    _serverTimeReceivedLocalTime = ToLocalTicks(_serverTimeReceivedTime);
    _serverTimeReceivedAt = Engine::Time::unscaledTime();
    Refresh();
    StartRequestCycle();
}

void TimerHelper::OnInit() {
    // Launch calls this again; by then a server answer may already have set the clock.
    if (_isServerTimeSetted) {
        return;
    }
    _serverTimeReceivedTime = DeviceUtcTicks();
    _serverTimeReceivedLocalTime = ToLocalTicks(_serverTimeReceivedTime);
    _serverTimeReceivedAt = Engine::Time::unscaledTime();
    Refresh();
}

// Once set, this is the value of the last Refresh, so calls within a frame normally agree; before
// that the device clock is read afresh on each call.
std::int64_t TimerHelper::GetServerUtcNow() const {
    return _isServerTimeSetted ? _serverUtcNow : DeviceUtcTicks();
}

std::int64_t TimerHelper::GetServerLocalNow() const {
    // Uses the zone offset found when the stamp was made, whereas GetServerTimeLocal looks the
    // offset up again on each call.
    return _serverUtcNow2LocalTime;
}

std::int64_t TimerHelper::GetServerTimeLocal() const {
    // Before the clock is set the device clock stands in, rather than the year-one default.
    return ToLocalTicks(GetServerUtcNow());
}

std::int64_t TimerHelper::GetLocalTimestamp() {
    return Engine::WallClock::NowUnixMillis() / 1000;
}

void TimerHelper::Update() {
    Refresh();
    if (_waitNetConnection) {
        NetReachAbility* reach = NetReachAbility::Instance();
        // A missing NetReachAbility counts as no connection, so no new run starts from here
        // without one.
        const bool connected = reach != nullptr && reach->NetworkConnection();
        if (!connected) {
            _sawNetworkLoss = true;
        } else if (_sawNetworkLoss || Engine::Time::unscaledTime() >= _nextRunAt) {
            _waitNetConnection = false;
            _sawNetworkLoss = false;
            StartRequestCycle();
        }
    }
}

void TimerHelper::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        return;
    }
    // Brings the reading up to date at once instead of leaving it stale until the next Update.
    _serverUtcNow = _serverTimeReceivedTime + std::llround(ElapsedSinceReceived() * Utils::kTicksPerSecond);
    // Drops the pause left by a failed run, since the line below asks again straight away. If a
    // run is already under way, the new one ends at its first check.
    _waitNetConnection = false;
    StartRequestCycle();
}

void TimerHelper::OnDestroyed() {
    SceneSingleton::OnDestroyed();
    _request.Cancel();
}

void TimerHelper::StartRequestCycle() {
    StartRoutine(RequestCycle());
}

Engine::Routine TimerHelper::RequestCycle() {
    for (;;) {
        if (_isRequestingServerTime || Engine::Prefs::GetInt(kUserLocalTimeKey, 0) == 1) {
            co_return;
        }
        _isRequestingServerTime = true;
        _request = Engine::Http::Send({.url = _serverTimeUrl, .timeoutSeconds = static_cast<double>(timeOutTime)});
        // A frame loop rather than Until with a capturing lambda: g++ 12 frees such a co_await temporary
        // twice when the routine is stopped while it waits.
        while (!_request.IsDone()) {
            co_await Engine::NextFrame{};
        }
        const Engine::HttpResponse& response = _request.Response();
        if (!response.Succeeded()) {
            ++timeOfTry;
            DebugUtils::Debug(kCategory, "server time request failed, try " + std::to_string(timeOfTry) + ", network " +
                                             ReachabilityName(Engine::Application::internetReachability()));
            // Three failures lead to a retry and the fourth ends the run. The waits between the
            // four tries are 1, 2 and 4 seconds.
            if (timeOfTry > MAX_TIME_OF_TRY) {
                timeOfTry = 0;
                _isRequestingServerTime = false;
                // The device time takes the same text path as a server answer, so the clock counts
                // as set afterwards. It is accurate to whole seconds.
                SetServerTime(Utils::FormatDateTime(Utils::FromUnixSeconds(Engine::WallClock::NowUnixSeconds())));
                // Without a game server the network's return changes nothing; waiting for it would ask again
                // every few frames.
                _waitNetConnection = !_serverTimeUrl.empty();
                ++_failedRuns;
                // The first failed run pauses 30 seconds, then 60, 120, 240 and 480. The sixth
                // would be 960 and is held at 600.
                _nextRunAt = Engine::Time::unscaledTime() + Backoff(kFirstPauseSeconds, kMaxPauseSeconds, _failedRuns);
                _sawNetworkLoss = false;
                co_return;
            }
            // Still "requesting" while it waits, so regained focus does not start a second run beside this one.
            if (!_serverTimeUrl.empty()) {
                co_await Engine::RealSeconds{Backoff(kFirstRetrySeconds, kMaxRetrySeconds, timeOfTry)};
            }
            // Cleared before looping, or the check at the top would take this run for another one
            // and end it.
            _isRequestingServerTime = false;
            continue;
        }
        const std::string body = Trim(response.body);
        if (!body.empty()) {
            SetServerTime(body);
        }
        timeOfTry = 0;
        _failedRuns = 0;
        _isRequestingServerTime = false;
        co_return;
    }
}

// The loop stops once the cap is reached, so a large n neither overflows nor loops on. For base 1,
// most 8 and n 3 it doubles twice and gives 4.
double TimerHelper::Backoff(double base, double most, int n) {
    double wait = base;
    for (int i = 1; i < n && wait < most; ++i) {
        wait *= 2;
    }
    return std::min(wait, most);
}

void TimerHelper::SetServerTime(const std::string& text) {
    DebugUtils::Info(kCategory, "TimerHelper.SetServerTime()");
    _isServerTimeSetted = true;
    std::int64_t received = 0;
    if (auto parsed = Utils::ParseDateTime(text)) {
        // Reads the text as UTC and moves it from the Unix epoch to the year-one epoch that ticks
        // count from.
        received = Utils::ToUnixSeconds(*parsed) * Utils::kTicksPerSecond + Utils::kUnixEpochTicks;
    } else {
        received = DeviceUtcTicks();
        _isServerTimeSetted = false;
        DebugUtils::Error(kCategory, "FormatException:the server time '" + text.substr(0, 64) +
                                         "' is not in the form yyyy-MM-dd HH:mm:ss");
    }
    _serverTimeReceivedTime = received;
    _serverTimeReceivedLocalTime = ToLocalTicks(received);
    // Must change together with the two stamps above. With an old value here, Refresh would add
    // time that the new stamp already contains.
    _serverTimeReceivedAt = Engine::Time::unscaledTime();
    Refresh();
}

double TimerHelper::ElapsedSinceReceived() const {
    return Engine::Time::unscaledTime() - _serverTimeReceivedAt;
}

void TimerHelper::Refresh() {
    const std::int64_t elapsed = std::llround(ElapsedSinceReceived() * Utils::kTicksPerSecond);
    _serverUtcNow2LocalTime = _serverTimeReceivedLocalTime + elapsed;
    if (_isServerTimeSetted) {
        _serverUtcNow = _serverTimeReceivedTime + elapsed;
    }
}

} // namespace Korvani::Plinthra
