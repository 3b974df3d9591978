// The popup queue: popup states wait here, each under its type and user-data key, and run one at a time.
// It survives scene loads.
#pragma once

#include "frame/SceneSingleton.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Korvani::Plinthra {

class UIFormStateManger : public SceneSingleton<UIFormStateManger> {
public:
    // Drops every pending state and its key; a running state is left alone.
    void Clear();
    [[nodiscard]] std::size_t PendingCount() const noexcept { return m_pending.size(); }

protected:
    void OnCreated() override;

private:
    std::vector<std::pair<int, std::string>> m_pending;
};

} // namespace Korvani::Plinthra
