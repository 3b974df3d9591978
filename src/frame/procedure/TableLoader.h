// The table loads a start-up procedure waits for: each table's asset path with a loaded flag, filled by
// the framework's load events whose user data is the waiting procedure. A failed load is reported as
// damaged files, so start-up never waits for ever.
#pragma once

#include "platform/framework/GameEvent.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace Korvani::Plinthra {

class TableLoader {
public:
    using OnLoaded = std::function<void(const std::string& assetPath)>;

    // Subscribes and starts loading each name in order; `onLoaded` runs for each success.
    void Start(void* owner, std::span<const std::string_view> names, OnLoaded onLoaded = {});
    void Stop();
    [[nodiscard]] bool AllLoaded() const;
    [[nodiscard]] const std::map<std::string, bool>& Flags() const noexcept { return m_LoadedFlag; }

private:
    void* m_owner = nullptr;
    std::map<std::string, bool> m_LoadedFlag;
    std::map<std::string, std::string> m_names; // asset path -> table name
    Framework::EventSubscriptions m_subscriptions;
};

} // namespace Korvani::Plinthra
