// How the play in progress ended.
#pragma once

#include <cstdint>

enum class GameEndType : std::int32_t { None = 0, GameWin = 1, GameFail = 2 };
