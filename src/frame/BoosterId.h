// The booster table's row ids, and the four skills by the colour (1 to 4) that the board's skill bubbles, the
// level's skill list and the level screen's skill buttons number them with; a skill's booster row is 1006 plus
// its colour.
#pragma once

namespace Korvani::Plinthra {

namespace BoosterId {
// In-level boosters, used from the level screen's panel.
inline constexpr int ThreeBall = 1001;
inline constexpr int GuideLine = 1002;
inline constexpr int ColorBall = 1003;
inline constexpr int DragonEgg = 1004;
// Start boosters, chosen before a level.
inline constexpr int ExtraBalls = 1005;
inline constexpr int ChargedSkill = 1006;
// The first of the four skill rows, sold one charge at a time.
inline constexpr int FirstSkill = 1007;
} // namespace BoosterId

namespace SkillColor {
inline constexpr int Fire = 1;
inline constexpr int Flash = 2;
inline constexpr int Ice = 3;
inline constexpr int Wind = 4;
inline constexpr int Count = 4;

[[nodiscard]] constexpr bool IsSkill(int color) noexcept {
    return color >= 1 && color <= Count;
}
[[nodiscard]] constexpr int BoosterRow(int color) noexcept {
    return BoosterId::FirstSkill - 1 + color;
}
} // namespace SkillColor

} // namespace Korvani::Plinthra
