// Keyed countdowns advanced once per physics step on game time; a second countdown under a key already
// present is ignored. A one-shot countdown removes itself when it ends, an auto-cycling one starts again.
#pragma once

#include "frame/CountDownTimer.h"
#include "platform/framework/FrameworkComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvani::Plinthra {

struct CountDownTimerData {
    std::string _key;
    std::shared_ptr<CountDownTimer> countDownTimer;
};

class TimerManager : public Framework::FrameworkComponent {
public:
    static constexpr const char* kDayTimerKey = "dayTimer";

    void AddCountDownTimer(const std::string& timerkey, float duration, std::function<void(float)> action_update,
                           std::function<void()> action_end, TimerType timerType = TimerType::Seconds,
                           bool autocycle = false, bool autoStart = true);
    void RemoveCountDownTimer(const std::string& key);
    [[nodiscard]] bool HasCountDownTimer(const std::string& key) const;
    [[nodiscard]] CountDownTimer* GetCountDownTimer(const std::string& key) const;
    [[nodiscard]] std::size_t Count() const noexcept { return _countDownTimerList.size(); }

    // Adds the one-second day countdown.
    void OnInit();
    // Forgets every countdown.
    void Close();
    void TimerEndBack();

    void FixedUpdate() override;

    int lastDay = -1;

private:
    std::vector<std::shared_ptr<CountDownTimerData>> _countDownTimerList;
    std::unordered_map<std::string, std::shared_ptr<CountDownTimerData>> _countDownTimerDataDictionary;
};

} // namespace Korvani::Plinthra
