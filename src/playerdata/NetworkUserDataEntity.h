// The game server's answer to a fetch: the cloud copy as Base64 of the gzipped save, and two texts the
// game does not use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Korvani::Plinthra {

struct NetworkUserDataEntity {
    std::string mapData{};
    std::string taskData{};
    std::string userData{};

    // A JSON object whose present keys are texts; missing keys stay empty. nullopt (logged) otherwise.
    [[nodiscard]] static std::optional<NetworkUserDataEntity> Parse(std::string_view reply);
};

} // namespace Korvani::Plinthra
