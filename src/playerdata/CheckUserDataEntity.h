// The game server's answer to the start-up check: the level of its copy and whether it asks the client to
// take that copy whatever the levels say.
#pragma once

#include <optional>
#include <string_view>

namespace Korvani::Plinthra {

struct CheckUserDataEntity {
    int level = 0;
    // Sent by the server, not used.
    int activity = 0;
    // 1: take the server's copy.
    int userData = 0;

    // A JSON object whose present keys are integers; missing keys keep 0. nullopt (logged) otherwise.
    [[nodiscard]] static std::optional<CheckUserDataEntity> Parse(std::string_view reply);
};

} // namespace Korvani::Plinthra
