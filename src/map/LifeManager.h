// The player's lives: gaining and spending them within the limit, and the start of the regeneration clock.
#pragma once

#include "frame/SceneSingleton.h"

#include <cstdint>

namespace Korvani::Plinthra {

class LifeManager : public SceneSingleton<LifeManager> {
public:
    // Adds lives (or spends them with a negative count) within 0 and the limit. Unless `force`, nothing
    // changes during an unlimited-life period. `refresh` tells the life counters.
    void AddUserLife(std::int32_t life, bool force, bool refresh);
    // Fills the lives and starts an unlimited period of `tm` minutes, or adds them to the running one.
    void SetUnlimitedLife(std::int32_t tm, bool refresh);

protected:
    void OnCreated() override;
};

} // namespace Korvani::Plinthra
