/*
 * Holds countdowns in a list, which gives the order of the walk, and in a map for lookup by key;
 * both share the same data object and must change together. FixedUpdate steps each one, and their
 * callbacks may add or remove countdowns meanwhile. OnInit adds a repeating one that keeps lastDay
 * current.
 */
#include "frame/TimerManager.h"

#include "frame/TimerHelper.h"
#include "frame/Utils.h"

#include <algorithm>

namespace Korvani::Plinthra {

void TimerManager::AddCountDownTimer(const std::string& timerkey, float duration,
                                     std::function<void(float)> action_update, std::function<void()> action_end,
                                     TimerType timerType, bool autocycle, bool autoStart) {
    // Countdowns run in seconds whatever unit was given: 1.5 with TimerType::Hour becomes 5400.
    float seconds = duration;
    switch (timerType) {
    case TimerType::Seconds:
        break;
    case TimerType::Minute:
        seconds = duration * 60.0f;
        break;
    case TimerType::Hour:
        seconds = duration * 60.0f * 60.0f;
        break;
    case TimerType::Day:
        seconds = duration * 60.0f * 60.0f * 24.0f;
        break;
    }
    auto timer = std::make_shared<CountDownTimer>(*this, timerkey, seconds, std::move(action_update),
                                                  std::move(action_end), autocycle, autoStart);
    // On a repeated key the new countdown and the callbacks moved into it are dropped, and the
    // running one keeps its remaining time.
    if (_countDownTimerDataDictionary.contains(timerkey)) {
        return;
    }
    auto data = std::make_shared<CountDownTimerData>(CountDownTimerData{timerkey, std::move(timer)});
    _countDownTimerList.push_back(data);
    _countDownTimerDataDictionary.emplace(timerkey, std::move(data));
}

void TimerManager::RemoveCountDownTimer(const std::string& key) {
    auto it = _countDownTimerDataDictionary.find(key);
    if (it == _countDownTimerDataDictionary.end()) {
        return;
    }
    // This copy keeps the data alive until the method returns, even after both containers let go
    // of it. It is also what std::erase compares, by pointer.
    const std::shared_ptr<CountDownTimerData> data = it->second;
    _countDownTimerDataDictionary.erase(it);
    std::erase(_countDownTimerList, data);
}

bool TimerManager::HasCountDownTimer(const std::string& key) const {
    return _countDownTimerDataDictionary.contains(key);
}

CountDownTimer* TimerManager::GetCountDownTimer(const std::string& key) const {
    auto it = _countDownTimerDataDictionary.find(key);
    return it == _countDownTimerDataDictionary.end() ? nullptr : it->second->countDownTimer.get();
}

// Also drops the day countdown, so lastDay stands still until OnInit is called again.
void TimerManager::Close() {
    _countDownTimerList.clear();
    _countDownTimerDataDictionary.clear();
}

void TimerManager::OnInit() {
    AddCountDownTimer(
        kDayTimerKey, 1.0f, nullptr, [this] { TimerEndBack(); }, TimerType::Seconds, true, true);
}

void TimerManager::TimerEndBack() {
    const TimerHelper* clock = TimerHelper::Instance();
    const std::int64_t ticks =
        clock != nullptr ? clock->GetServerTimeLocal() : Utils::TicksFromUnixMillis(Utils::DeviceNowMillis());
    lastDay = Utils::FromUnixSeconds(Utils::UnixSecondsFromTicks(ticks)).day;
}

void TimerManager::FixedUpdate() {
    // A snapshot, so that removals during the walk skip nothing and countdowns added during it wait.
    const auto walk = _countDownTimerList;
    for (const auto& data : walk) {
        auto it = _countDownTimerDataDictionary.find(data->_key);
        // Comparing pointers as well as keys catches a countdown that was removed and replaced
        // under the same key during this walk; the replacement waits for the next step.
        if (it == _countDownTimerDataDictionary.end() || it->second != data) {
            continue;
        }
        // Held here so that a countdown removing itself at its end is not destroyed while its own
        // code still runs.
        const std::shared_ptr<CountDownTimer> timer = data->countDownTimer;
        timer->UpdateCurrentTime();
    }
}

} // namespace Korvani::Plinthra
