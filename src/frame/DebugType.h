// Log categories. Each has a name (console error lines) and a prefix (console and file lines).
#pragma once

#include <cstdint>
#include <string_view>

enum class DebugType : std::int32_t {
    Init = 0,
    RestoreUserData = 1,
    Battle = 2,
    Effect = 3,
    NetWork = 4,
    Plot = 5,
    Hotfix = 6,
    IO = 7,
    UI = 8,
    SDK = 9,
    Other = 10,
    UserData = 11,
    ForceAD = 12,
    Activity = 13,
    AdjustHard = 15,
    LoopData = 16,
    WatchAD = 17,
    Language = 18,
    ABTest = 19,
    Letter = 20,
    Analytics = 23,
    ItemUseTip = 24,
    Token = 25,
    Team = 26,
    Champion = 28,
    Match3 = 29,
    Facebook = 30,
    StableToken = 33,
    Build = 35,
    Picnic = 36,
    DataTable = 38,
    Audio = 39,
};

[[nodiscard]] std::string_view DebugTypeName(DebugType type) noexcept;
