// The player's lives for the whole run: spent and given within 0 and the limit, one back every 1800 s, and
// periods of unlimited lives. Every other part changes lives only through it. Remaining times are 32-bit
// sums of a stored duration and (start - now) taken on the low 32 bits, so a clock set back or forward by
// days never gives negative lives, lives over the limit or a count below zero.
#pragma once

#include "frame/SceneSingleton.h"

#include <cstdint>

namespace Korvani::Plinthra {

class UserData;

class LifeManager : public SceneSingleton<LifeManager> {
public:
    // Adds lives (or spends them with a negative count) within 0 and the limit. Unless `force`, nothing
    // changes during an unlimited-life period. `refresh` tells the life counters.
    void AddUserLife(std::int32_t life, bool force, bool refresh);
    // Starts an unlimited period of `tm` minutes, or adds them to the one that runs; lives become full.
    void SetUnlimitedLife(std::int32_t tm, bool refresh);
    // Catches up regeneration and ends an unlimited period that has run out.
    void UpdateLife();
    void Init() override { UpdateLife(); }
    [[nodiscard]] bool IsLifeUseupRewardVideoCDTimeReached() const;

    // Seconds to the next life (0 when none is coming), or left of the unlimited period.
    [[nodiscard]] static std::int32_t NextLifeIn(const UserData& save, std::int64_t now);
    [[nodiscard]] static std::int32_t UnlimitedLeft(const UserData& save, std::int64_t now);
    // (start - now) on the low 32 bits, plus a duration, as a signed 32-bit sum.
    [[nodiscard]] static std::int32_t Remaining(std::int32_t duration, std::int64_t start, std::int64_t now) noexcept;

    void Update() override;

protected:
    void OnCreated() override;

private:
    float deltaTime = 1.0f;
};

} // namespace Korvani::Plinthra
