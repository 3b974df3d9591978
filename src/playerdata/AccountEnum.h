// The kinds of linked account a player save can carry.
#pragma once

namespace Korvani::Plinthra {

enum class AccountEnum { None = 0, Google = 1, Facebook = 2, Apple = 3 };

} // namespace Korvani::Plinthra
