// The save scheduler: writes every savable object when the application loses focus and, one object a
// frame, every 300 seconds.
#pragma once

#include "frame/SceneSingleton.h"
#include "platform/timer/Timers.h"
#include "playerdata/KVSaveBase.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Korvani::Plinthra {

class UserAllDataManager : public SceneSingleton<UserAllDataManager> {
public:
    static constexpr double kSavePeriodSeconds = 300.0;

    void AddAutoKVSaveToFirst(const std::shared_ptr<KVSaveBase>& save);
    void RemoveAutoKVSave(const std::shared_ptr<KVSaveBase>& save);
    // Writes every object now; a call made while one runs returns at once. Failures are logged.
    void AllSave(bool flag = false);
    void SaveSys() { AllSave(false); }
    // Starts a pass that writes one object a frame.
    void SaveAsy();

    [[nodiscard]] const std::vector<std::shared_ptr<KVSaveBase>>& KVSaves() const noexcept { return m_KVSaves; }
    [[nodiscard]] bool IsSavingData() const noexcept { return _isSavingData; }

    void OnApplicationFocus(bool hasFocus) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Engine::Routine SavePass();

    std::vector<std::shared_ptr<KVSaveBase>> m_KVSaves;
    // Bumped by every change of the list, so a running pass notices it.
    std::uint64_t m_listVersion = 0;
    bool _isSavingData = false;
    Engine::TimerHandle m_saveTimer;
    static inline std::mutex _Locker;
};

} // namespace Korvani::Plinthra
