/*
 * Splits a bubble code by its decimal digits and builds picture names for the result. The last
 * four digits choose a type and a colour rule, by colour range first, then skill range, then the
 * special scheme; higher digits describe a chain or lock overlay laid over that base. Decoding
 * draws no colour and only records the rule, which ResolveBubbleColor later turns into a number
 * using the caller's draw function and shared-colour table. The sprite functions then work from
 * plain type, colour and status values, and nothing here keeps state between calls.
 */
#include "board/BubbleCode.h"

#include "board/BubbleTypes.h"
#include "frame/Config.h"

#include <array>

namespace Korvani::Plinthra {
namespace BT = BubbleTypes;

namespace {

// Both ends are inclusive, and a code's distance from `start` is what decides its colour.
struct ColourRange {
    int start;
    int end;
    std::string_view type;
};

// Ranges whose colour comes from the offset within the range.
constexpr std::array<ColourRange, 12> kColourRanges{{
    {Config::STANDARD_BUBBLE_START, Config::STANDARD_BUBBLE_END, BT::BUBBLE},
    {Config::ANIMAL_BUBBLE_START, Config::ANIMAL_BUBBLE_END, BT::ANIMAL_BUBBLE},
    {Config::ICE_BUBBLE_START, Config::ICE_BUBBLE_END, BT::ICE_BUBBLE},
    {Config::ADD_BUBBLE_START, Config::ADD_BUBBLE_END, BT::ADD_BUBBLE},
    {Config::DEC_BUBBLE_START, Config::DEC_BUBBLE_END, BT::DEC_BUBBLE},
    {Config::CHARGE_SKILL_BUBBLE_START, Config::CHARGE_SKILL_BUBBLE_END, BT::CHARGE_SKILL_BUBBLE},
    {Config::VARY_BUBBLE_START, Config::VARY_BUBBLE_END, BT::VARY_BUBBLE},
    {Config::MASK_ON_BUBBLE_START, Config::MASK_ON_BUBBLE_END, BT::MASK_BUBBLE},
    {Config::MASK_OFF_BUBBLE_START, Config::MASK_OFF_BUBBLE_END, BT::MASK_BUBBLE},
    {Config::HIDE_BUBBLE_ON_START, Config::HIDE_BUBBLE_ON_END, BT::HIDE_BUBBLE},
    {Config::HIDE_BUBBLE_OFF_START, Config::HIDE_BUBBLE_OFF_END, BT::HIDE_BUBBLE},
    {Config::COLOR_CLOUD_BUBBLE_START, Config::COLOR_CLOUD_BUBBLE_END, BT::COLOR_CLOUD_BUBBLE},
}};

// Indexed by the last two digits of a special code, so the order is part of the code format:
// inserting an entry in the middle would change the meaning of existing codes. Index 0 is a
// placeholder that DecodeSpecial rejects.
constexpr std::array<std::string_view, 11> kSpecialTypes{
    "",
    BT::IRON_BUBBLE,
    BT::CRYSTAL_BUBBLE,
    BT::THORN_BUBBLE,
    BT::DEATH_BUBBLE,
    BT::CLOUD_BUBBLE,
    BT::EMPTY_SKILL_BUBBLE,
    BT::GIFT_BUBBLE,
    BT::SMOKE_BUBBLE,
    BT::SWITCH_BUBBLE,
    BT::CANNON_BUBBLE,
};

struct SkillName {
    std::string_view skill;
    std::string_view standby;
};
// Position is the offset from the start of the skill range, so this order must also stay as it is.
constexpr std::array<SkillName, 4> kSkills{{
    {"fire", "FireSkillStandby"},
    {"flash", "FlashSkillStandby"},
    {"ice", "IceSkillStandby"},
    {"wind", "WindSkillStandby"},
}};

// Turns the offset in a range into a colour rule. The caller has already checked the range, so the
// offset is not negative: 0 to 4 become colours 1 to 5, offset 2 for instance giving colour 3.
void ApplyColourOffset(BubbleCode& out, int offset) {
    if (offset <= 4) {
        out.colorRule = BubbleColorRule::Fixed;
        out.color = offset + 1;
    } else if (offset + 1 == Config::BUBBLE_RANDOM_FLAG) {
        out.colorRule = BubbleColorRule::Random;
    } else if (offset + 1 > Config::BUBBLE_RANDOM_FLAG) {
        out.colorRule = BubbleColorRule::Shared;
        // The "Off" halves of mask and hide codes share their colour with the "On" code of the same offset.
        const bool offHalf = (out.base >= Config::MASK_OFF_BUBBLE_START && out.base <= Config::MASK_OFF_BUBBLE_END) ||
                             (out.base >= Config::HIDE_BUBBLE_OFF_START && out.base <= Config::HIDE_BUBBLE_OFF_END);
        // Both halves must reach the same table entry, so an "Off" base is moved down by 100 to
        // its "On" partner. This holds only while the two ranges stay exactly 100 apart.
        out.groupKey = offHalf ? out.base - 100 : out.base;
    }
    // Offsets 5 to 7 give no colour.
}

void DecodeColourRange(BubbleCode& out, const ColourRange& range) {
    out.type = range.type;
    ApplyColourOffset(out, out.base - range.start);
    out.setsOriginColor = range.type != BT::ANIMAL_BUBBLE;
    // Mask and hide types each own two ranges, so the type alone cannot tell the status; the range
    // start does. The hide "Off" range needs no branch because the defaults are already "Off" and
    // full opacity.
    if (range.start == Config::MASK_ON_BUBBLE_START) {
        out.maskStatus = BT::StatusOn;
    } else if (range.start == Config::MASK_OFF_BUBBLE_START) {
        out.maskStatus = BT::StatusOff;
    } else if (range.start == Config::HIDE_BUBBLE_ON_START) {
        out.hideStatus = BT::StatusOn;
        out.opacity = 80;
    } else if (range.start == Config::COLOR_CLOUD_BUBBLE_START) {
        out.joinsCloudList = true;
    }
}

// Reads a base from 5000 up as type in the last two digits and parameter in the hundreds. Base
// 6208 gives type 8, smoke, and parameter 12, hence width 2 and smoke enabled; base 5209 gives a
// switch with status 2, closed.
void DecodeSpecial(BubbleCode& out) {
    const int s = out.base % 100;
    // An unknown type leaves the code without type or colour rule, so IsComplete reports false for
    // it.
    if (s == 0 || s >= static_cast<int>(kSpecialTypes.size())) {
        return;
    }
    out.specialCode = s;
    out.type = kSpecialTypes[static_cast<std::size_t>(s)];
    out.colorRule = BubbleColorRule::None;
    out.color = -1;
    out.parameter = (out.base - 5000) / 100;
    if (out.type == BT::SMOKE_BUBBLE) {
        out.smokeWidth = out.parameter % 10;
        out.smokeEnable = out.parameter >= 10 && out.parameter <= 19;
    } else if (out.type == BT::SWITCH_BUBBLE) {
        out.switchStatus = out.parameter % 10;
    } else if (out.type == BT::CLOUD_BUBBLE) {
        out.joinsCloudList = true;
    }
}

// Reads the digits above the base: two for the group, then one each for shape and rotation, the
// rest for the kind. Code 132070001 gives group 7, shape 2, rotation digit 3 (-60 degrees) and
// kind 1, a chain.
BubbleOverlay DecodeOverlay(int code) {
    BubbleOverlay o;
    o.group = (code / 10000) % 100;
    o.shape = (code / 1000000) % 10;
    const int r = (code / 10000000) % 10;
    o.rotation = r == 2 ? 60 : (r == 3 ? -60 : 0);
    o.kind = code / 100000000;
    if (o.kind == 1) {
        // Shapes 2 and 3 share one picture and differ only by mirroring: shape 2 is the flipped
        // one for chains, shape 3 for locks. Shapes outside 1 to 3 leave the sprite empty.
        constexpr std::array<std::string_view, 4> chain{"", "suolian", "suolianwei", "suolianwei"};
        if (o.shape >= 1 && o.shape <= 3) {
            o.sprite = chain[static_cast<std::size_t>(o.shape)];
        }
        o.mirrored = o.shape == 2;
    } else if (o.kind == 2) {
        constexpr std::array<std::string_view, 4> lock{"", "soutou_shuang", "soutou_dan", "soutou_dan"};
        if (o.shape >= 1 && o.shape <= 3) {
            o.sprite = lock[static_cast<std::size_t>(o.shape)];
        }
        o.mirrored = o.shape == 3;
    }
    return o;
}

} // namespace

bool BubbleCode::IsComplete() const noexcept {
    if (type.empty() || colorRule == BubbleColorRule::NotSet) {
        return false;
    }
    if (type == BT::SKILL_BUBBLE && skill.empty()) {
        return false;
    }
    // An overlay is optional, but one whose kind digit is neither chain nor lock, as in code 10001
    // with kind 0, makes the code incomplete.
    return !overlay || overlay->kind == 1 || overlay->kind == 2;
}

BubbleCode DecodeBubbleCode(int code) noexcept {
    BubbleCode out;
    out.code = code;
    if (code <= 0) {
        return out;
    }
    out.base = code % 10000;
    const int base = out.base;
    bool decoded = false;
    // The first range containing the base wins, and a match here keeps the skill and special
    // branches below from running.
    for (const ColourRange& range : kColourRanges) {
        if (base >= range.start && base <= range.end) {
            DecodeColourRange(out, range);
            decoded = true;
            break;
        }
    }
    if (!decoded && base >= Config::SKILL_BUBBLE_START && base <= Config::SKILL_BUBBLE_END) {
        out.type = BT::SKILL_BUBBLE;
        out.colorRule = BubbleColorRule::None;
        out.color = -1;
        const int offset = base - Config::SKILL_BUBBLE_START;
        // An offset past the known skills still yields a skill bubble, but with an empty skill
        // name.
        if (offset < static_cast<int>(kSkills.size())) {
            out.skill = kSkills[static_cast<std::size_t>(offset)].skill;
            out.skillStandbyState = kSkills[static_cast<std::size_t>(offset)].standby;
        }
    } else if (!decoded && base >= 5000) {
        DecodeSpecial(out);
    }
    // Must be saved before the overlay step, which overwrites `type` with chain or lock; the
    // picture underneath depends on this copy.
    out.baseType = out.type;
    if (code / 10000 > 0) {
        BubbleOverlay overlay = DecodeOverlay(code);
        if (overlay.kind == 1) {
            out.type = BT::CHAIN_BUBBLE;
        } else if (overlay.kind == 2) {
            out.type = BT::LOCK_BUBBLE;
        }
        // Stored for other kinds too, although those leave the type unchanged.
        out.overlay = overlay;
    }
    return out;
}

// `drawColor` must be callable for Random codes and for the first use of a Shared key; an empty
// std::function would throw there.
std::optional<int> ResolveBubbleColor(const BubbleCode& code, std::map<int, int>& groupColorTable,
                                      const std::function<int()>& drawColor) {
    switch (code.colorRule) {
    case BubbleColorRule::Fixed:
    case BubbleColorRule::None:
        return code.color;
    case BubbleColorRule::Random:
        return drawColor();
    case BubbleColorRule::Shared: {
        auto it = groupColorTable.find(code.groupKey);
        // Looking up before drawing means a key already in the table uses up no draw. Later
        // bubbles with that key get the stored colour.
        if (it == groupColorTable.end()) {
            it = groupColorTable.emplace(code.groupKey, drawColor()).first;
        }
        return it->second;
    }
    case BubbleColorRule::NotSet:
        break;
    }
    return std::nullopt;
}

// Tries the coloured prefixes, then the fixed pictures, then the cases with their own rule. A type
// matched by none of them, chain and lock included, falls through to the plain "bubble_" name, so
// an overlaid bubble needs its base type passed here.
std::string BubbleSpriteKey(std::string_view type, int color, int switchStatus) {
    const std::string c = std::to_string(color);
    struct Prefix {
        std::string_view type;
        std::string_view prefix;
    };
    static constexpr std::array<Prefix, 7> kColoured{{
        {BT::ANIMAL_BUBBLE, "xiaomaoqiu_"},
        {BT::ICE_BUBBLE, "bingqiu_"},
        {BT::VARY_BUBBLE, "wenhao_"},
        {BT::ADD_BUBBLE, "jiahao_"},
        {BT::DEC_BUBBLE, "jianhao_"},
        {BT::CHARGE_SKILL_BUBBLE, "jinengqiu_"},
        {BT::HIDE_BUBBLE, "yinshen_"},
    }};
    for (const Prefix& p : kColoured) {
        if (p.type == type) {
            return std::string(p.prefix) + c;
        }
    }
    struct Fixed {
        std::string_view type;
        std::string_view key;
    };
    static constexpr std::array<Fixed, 10> kFixed{{
        {BT::IRON_BUBBLE, "tieqiu"},
        {BT::CRYSTAL_BUBBLE, "shuijing"},
        {BT::THORN_BUBBLE, "ciqiu"},
        {BT::DEATH_BUBBLE, "bubble_dead"},
        {BT::CLOUD_BUBBLE, "bubble_cloud"},
        {BT::EMPTY_SKILL_BUBBLE, "jinengqiu_xiaoshi"},
        {BT::GIFT_BUBBLE, "bubble_giftball"},
        {BT::SMOKE_BUBBLE, "bubble_smoke"},
        {BT::CANNON_BUBBLE, "tupaoqiu_1"},
        {BT::COLOR_BUBBLE, "caisezhadan60"},
    }};
    for (const Fixed& f : kFixed) {
        if (f.type == type) {
            return std::string(f.key);
        }
    }
    if (type == BT::DRAGON_BUBBLE) {
        return "fenghuangdan_xiao";
    }
    if (type == BT::SWITCH_BUBBLE) {
        // Only status 2 shows the closed picture; every other value, the default 0 included, shows
        // the open one.
        return switchStatus == 2 ? "switch_bubble_close" : "switch_bubble_open";
    }
    if (type == BT::SKILL_BUBBLE) {
        // The empty key means there is no still picture to load, so callers have to expect it.
        return {};
    }
    // Plain, mask and colour-cloud bubbles.
    return "bubble_" + c;
}

std::string MaskSpriteKey(int color, std::string_view maskStatus) {
    // Colour 3 gives "mask_3_1" when the status is "On" and "mask_3_5" for any other status, an
    // empty one included.
    return "mask_" + std::to_string(color) + (maskStatus == BT::StatusOn ? "_1" : "_5");
}

} // namespace Korvani::Plinthra
