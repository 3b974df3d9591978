// The kinds of linked account a player save can carry.
#pragma once

#include <string_view>

namespace Korvani::Plinthra {

enum class AccountEnum { None = 0, Google = 1, Facebook = 2, Apple = 3 };

[[nodiscard]] constexpr std::string_view ToString(AccountEnum value) noexcept {
    switch (value) {
    case AccountEnum::None:
        return "None";
    case AccountEnum::Google:
        return "Google";
    case AccountEnum::Facebook:
        return "Facebook";
    case AccountEnum::Apple:
        return "Apple";
    }
    return "None";
}

} // namespace Korvani::Plinthra
