// The kind of the play in progress.
#pragma once

#include <cstdint>

enum class GameType : std::int32_t { None = 0, Play = 1, Replay = 2 };
