// The bubble type names as the level codes and the save spell them, the kind each one decodes to, and the
// mask and hide statuses.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace Korvani::Plinthra::BubbleTypes {

// These spellings are matched whole and case-sensitively by KindOf, so they must stay exactly as
// the data writes them. The views point at string literals, which live for the whole run, so
// copies of them never dangle.
inline constexpr std::string_view BUBBLE = "BUBBLE";
inline constexpr std::string_view ANIMAL_BUBBLE = "ANIMAL_BUBBLE";
inline constexpr std::string_view ICE_BUBBLE = "ICE_BUBBLE";
inline constexpr std::string_view VARY_BUBBLE = "VARY_BUBBLE";
inline constexpr std::string_view GROUP_VARY_BUBBLE = "GROUP_VARY_BUBBLE";
inline constexpr std::string_view ADD_BUBBLE = "ADD_BUBBLE";
inline constexpr std::string_view DEC_BUBBLE = "DEC_BUBBLE";
// This name ends in the text of SKILL_BUBBLE, as EMPTY_SKILL_BUBBLE does. A suffix or substring
// test would confuse the three; compare for equality, as KindOf does.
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

// Status words, not type names: they have no row in the table of KindOf, which returns Unknown for
// them.
inline constexpr std::string_view StatusOn = "On";
inline constexpr std::string_view StatusOff = "Off";

} // namespace Korvani::Plinthra::BubbleTypes

namespace Korvani::Plinthra {

// A bubble's type, decoded once from its name when the bubble takes it; the board's rules dispatch on it.
enum class BubbleKind : std::uint8_t {
    // First, and so 0: a value-initialised BubbleKind is Unknown until a name has been decoded.
    Unknown,
    Bubble,
    Animal,
    Ice,
    Vary,
    GroupVary,
    Add,
    Dec,
    ChargeSkill,
    Skill,
    Mask,
    Hide,
    ColorCloud,
    Iron,
    Crystal,
    Thorn,
    Death,
    Cloud,
    EmptySkill,
    Gift,
    Smoke,
    Switch,
    Cannon,
    Chain,
    Lock,
    Color,
    // Values follow the order of declaration, from 0 up to 26 here. A kind inserted higher up
    // shifts the ones after it, which does not disturb KindOf, since its table pairs names with
    // enumerators and not with positions.
    Dragon,
};

// The kind of a type name; Unknown for a name no rule knows.
[[nodiscard]] constexpr BubbleKind KindOf(std::string_view type) noexcept {
    namespace BT = BubbleTypes;
    // A new type needs three edits: its name constant, its enumerator and a row here. If the row
    // is forgotten everything still compiles, but the name decodes to Unknown. Being constexpr,
    // the table is not built afresh on each call.
    constexpr std::pair<std::string_view, BubbleKind> kNames[] = {
        {BT::BUBBLE, BubbleKind::Bubble},
        {BT::ANIMAL_BUBBLE, BubbleKind::Animal},
        {BT::ICE_BUBBLE, BubbleKind::Ice},
        {BT::VARY_BUBBLE, BubbleKind::Vary},
        {BT::GROUP_VARY_BUBBLE, BubbleKind::GroupVary},
        {BT::ADD_BUBBLE, BubbleKind::Add},
        {BT::DEC_BUBBLE, BubbleKind::Dec},
        {BT::CHARGE_SKILL_BUBBLE, BubbleKind::ChargeSkill},
        {BT::SKILL_BUBBLE, BubbleKind::Skill},
        {BT::MASK_BUBBLE, BubbleKind::Mask},
        {BT::HIDE_BUBBLE, BubbleKind::Hide},
        {BT::COLOR_CLOUD_BUBBLE, BubbleKind::ColorCloud},
        {BT::IRON_BUBBLE, BubbleKind::Iron},
        {BT::CRYSTAL_BUBBLE, BubbleKind::Crystal},
        {BT::THORN_BUBBLE, BubbleKind::Thorn},
        {BT::DEATH_BUBBLE, BubbleKind::Death},
        {BT::CLOUD_BUBBLE, BubbleKind::Cloud},
        {BT::EMPTY_SKILL_BUBBLE, BubbleKind::EmptySkill},
        {BT::GIFT_BUBBLE, BubbleKind::Gift},
        {BT::SMOKE_BUBBLE, BubbleKind::Smoke},
        {BT::SWITCH_BUBBLE, BubbleKind::Switch},
        {BT::CANNON_BUBBLE, BubbleKind::Cannon},
        {BT::CHAIN_BUBBLE, BubbleKind::Chain},
        {BT::LOCK_BUBBLE, BubbleKind::Lock},
        {BT::COLOR_BUBBLE, BubbleKind::Color},
        {BT::DRAGON_BUBBLE, BubbleKind::Dragon},
    };
    // A linear search that stops at the first equal name. "ICE_BUBBLE" fails against the first two
    // rows and returns Ice at the third, while "ice_bubble" or a name with a trailing space runs
    // through all 26 rows without a match.
    for (const auto& [name, kind] : kNames) {
        if (name == type) {
            return kind;
        }
    }
    // An empty name ends here too, so callers get a kind for any input and must handle Unknown
    // themselves.
    return BubbleKind::Unknown;
}

} // namespace Korvani::Plinthra
