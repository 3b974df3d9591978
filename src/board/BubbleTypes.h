// The bubble type names that every board rule compares by exact text, and the mask and hide statuses.
#pragma once

#include <string_view>

namespace Korvani::Plinthra::BubbleTypes {

inline constexpr std::string_view BUBBLE = "BUBBLE";
inline constexpr std::string_view ANIMAL_BUBBLE = "ANIMAL_BUBBLE";
inline constexpr std::string_view ICE_BUBBLE = "ICE_BUBBLE";
inline constexpr std::string_view VARY_BUBBLE = "VARY_BUBBLE";
inline constexpr std::string_view GROUP_VARY_BUBBLE = "GROUP_VARY_BUBBLE";
inline constexpr std::string_view ADD_BUBBLE = "ADD_BUBBLE";
inline constexpr std::string_view DEC_BUBBLE = "DEC_BUBBLE";
inline constexpr std::string_view CHARGE_SKILL_BUBBLE = "CHARGE_SKILL_BUBBLE";
inline constexpr std::string_view SKILL_BUBBLE = "SKILL_BUBBLE";
inline constexpr std::string_view MASK_BUBBLE = "MASK_BUBBLE";
inline constexpr std::string_view HIDE_BUBBLE = "HIDE_BUBBLE";
inline constexpr std::string_view COLOR_CLOUD_BUBBLE = "COLOR_CLOUD_BUBBLE";
inline constexpr std::string_view IRON_BUBBLE = "IRON_BUBBLE";
inline constexpr std::string_view CRYSTAL_BUBBLE = "CRYSTAL_BUBBLE";
inline constexpr std::string_view THORN_BUBBLE = "THORN_BUBBLE";
inline constexpr std::string_view DEATH_BUBBLE = "DEATH_BUBBLE";
inline constexpr std::string_view CLOUD_BUBBLE = "CLOUD_BUBBLE";
inline constexpr std::string_view EMPTY_SKILL_BUBBLE = "EMPTY_SKILL_BUBBLE";
inline constexpr std::string_view GIFT_BUBBLE = "GIFT_BUBBLE";
inline constexpr std::string_view SMOKE_BUBBLE = "SMOKE_BUBBLE";
inline constexpr std::string_view SWITCH_BUBBLE = "SWITCH_BUBBLE";
inline constexpr std::string_view CANNON_BUBBLE = "CANNON_BUBBLE";
inline constexpr std::string_view CHAIN_BUBBLE = "CHAIN_BUBBLE";
inline constexpr std::string_view LOCK_BUBBLE = "LOCK_BUBBLE";
inline constexpr std::string_view COLOR_BUBBLE = "COLOR_BUBBLE";
inline constexpr std::string_view DRAGON_BUBBLE = "DRAGON_BUBBLE";

inline constexpr std::string_view StatusOn = "On";
inline constexpr std::string_view StatusOff = "Off";

} // namespace Korvani::Plinthra::BubbleTypes
