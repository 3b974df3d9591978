// What a fetch of the cloud copy after a sign-in found.
#pragma once

#include <string_view>

namespace Korvani::Plinthra {

enum class CouldDataEnum { NetworkErro = 0, NoData = 1, HasData = 2 };

[[nodiscard]] constexpr std::string_view ToString(CouldDataEnum value) noexcept {
    switch (value) {
    case CouldDataEnum::NetworkErro:
        return "NetworkErro";
    case CouldDataEnum::NoData:
        return "NoData";
    case CouldDataEnum::HasData:
        return "HasData";
    }
    return "NetworkErro";
}

} // namespace Korvani::Plinthra
