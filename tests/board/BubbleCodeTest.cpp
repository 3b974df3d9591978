/*
 * Turns integer bubble codes into types, colour rules, statuses and overlays with DecodeBubbleCode
 * and compares the fields with tables of expected values. The decoded result is then passed on to
 * ResolveBubbleColor, which settles the colour from a table of shared colours and a draw function,
 * while the sprite keys are looked up from type, colour and switch status. The codes tested
 * include the edges of ranges and numbers between them, where the result has to stay incomplete.
 * No board is needed, and no state passes from one test to another.
 */
#include "board/BubbleCode.h"
#include "board/BubbleTypes.h"

#include <gtest/gtest.h>

namespace Korvani::Plinthra {
namespace {
namespace BT = BubbleTypes;
using R = BubbleColorRule;

TEST(BubbleCode, EveryRangeGivesItsTypeAndColourRule) {
    struct Case {
        int code;
        std::string_view type;
        R rule;
        // Rows whose rule gives no colour or key of its own leave these at 0; the checks below
        // skip them for such rules.
        int color = 0;
        int groupKey = 0;
    };
    const Case cases[] = {
        {1, BT::BUBBLE, R::Fixed, 1},
        {5, BT::BUBBLE, R::Fixed, 5},
        {6, BT::BUBBLE, R::NotSet},
        {8, BT::BUBBLE, R::NotSet},
        {9, BT::BUBBLE, R::Random},
        {10, BT::BUBBLE, R::Shared, 0, 10},
        {100, BT::BUBBLE, R::Shared, 0, 100},
        {103, BT::ANIMAL_BUBBLE, R::Fixed, 3},
        {109, BT::ANIMAL_BUBBLE, R::Random},
        {205, BT::ICE_BUBBLE, R::Fixed, 5},
        {302, BT::VARY_BUBBLE, R::Fixed, 2},
        {310, BT::VARY_BUBBLE, R::Shared, 0, 310},
        {401, BT::ADD_BUBBLE, R::Fixed, 1},
        {504, BT::DEC_BUBBLE, R::Fixed, 4},
        {603, BT::CHARGE_SKILL_BUBBLE, R::Fixed, 3},
        {701, BT::SKILL_BUBBLE, R::None, -1},
        {801, BT::MASK_BUBBLE, R::Fixed, 1},
        {851, BT::MASK_BUBBLE, R::Shared, 0, 851},
        {951, BT::MASK_BUBBLE, R::Shared, 0, 851},
        {1002, BT::HIDE_BUBBLE, R::Fixed, 2},
        {1160, BT::HIDE_BUBBLE, R::Shared, 0, 1060},
        {1205, BT::COLOR_CLOUD_BUBBLE, R::Fixed, 5},
        {1301, "", R::NotSet},
        {4999, "", R::NotSet},
        {5000, "", R::NotSet},
        {5011, "", R::NotSet},
        {0, "", R::NotSet},
        {-3, "", R::NotSet},
    };
    for (const Case& c : cases) {
        const BubbleCode d = DecodeBubbleCode(c.code);
        EXPECT_EQ(d.type, c.type) << c.code;
        EXPECT_EQ(d.colorRule, c.rule) << c.code;
        if (c.rule == R::Fixed || c.rule == R::None) {
            EXPECT_EQ(d.color, c.color) << c.code;
        }
        // A state that can change must not change the key: 951 is looked up under 851 and 1160
        // under 1060, 100 lower, so both forms of a bubble share one drawn colour.
        if (c.rule == R::Shared) {
            EXPECT_EQ(d.groupKey, c.groupKey) << c.code;
        }
    }
}

TEST(BubbleCode, StatusesSkillsAndOriginColour) {
    // For masks and hidden bubbles the hundreds carry the status: 802 is on and 902 off, 1001 is
    // hidden at opacity 80 and 1101 shown at 255. The cloud 5005 joins the cloud list like 1201
    // but sets no origin colour.
    struct Case {
        int code;
        std::string_view maskStatus;
        std::string_view hideStatus;
        int opacity;
        std::string_view skill;
        std::string_view standby;
        bool originColor;
        bool cloudList;
    };
    const Case cases[] = {
        {3, "", "Off", 255, "", "", true, false},
        {101, "", "Off", 255, "", "", false, false},
        {701, "", "Off", 255, "fire", "FireSkillStandby", false, false},
        {702, "", "Off", 255, "flash", "FlashSkillStandby", false, false},
        {703, "", "Off", 255, "ice", "IceSkillStandby", false, false},
        {704, "", "Off", 255, "wind", "WindSkillStandby", false, false},
        {705, "", "Off", 255, "", "", false, false},
        {802, "On", "Off", 255, "", "", true, false},
        {902, "Off", "Off", 255, "", "", true, false},
        {1001, "", "On", 80, "", "", true, false},
        {1101, "", "Off", 255, "", "", true, false},
        {1201, "", "Off", 255, "", "", true, true},
        {5005, "", "Off", 255, "", "", false, true},
    };
    for (const Case& c : cases) {
        const BubbleCode d = DecodeBubbleCode(c.code);
        EXPECT_EQ(d.maskStatus, c.maskStatus) << c.code;
        EXPECT_EQ(d.hideStatus, c.hideStatus) << c.code;
        EXPECT_EQ(d.opacity, c.opacity) << c.code;
        EXPECT_EQ(d.skill, c.skill) << c.code;
        EXPECT_EQ(d.skillStandbyState, c.standby) << c.code;
        EXPECT_EQ(d.setsOriginColor, c.originColor) << c.code;
        EXPECT_EQ(d.joinsCloudList, c.cloudList) << c.code;
    }
}

TEST(BubbleCode, SpecialsWithTheirParameters) {
    // The last two digits pick the special and the hundreds are its parameter. So 6108 is special
    // 8 with smoke width 1, switched on by the leading 6, while 5209 is special 9 with switch
    // status 2. A leading 7 does not switch the smoke on.
    struct Case {
        int code;
        std::string_view type;
        int specialCode;
        int smokeWidth;
        bool smokeEnable;
        int switchStatus;
    };
    const Case cases[] = {
        {5001, BT::IRON_BUBBLE, 1, 0, false, 0},    {5002, BT::CRYSTAL_BUBBLE, 2, 0, false, 0},
        {5003, BT::THORN_BUBBLE, 3, 0, false, 0},   {5004, BT::DEATH_BUBBLE, 4, 0, false, 0},
        {5005, BT::CLOUD_BUBBLE, 5, 0, false, 0},   {5006, BT::EMPTY_SKILL_BUBBLE, 6, 0, false, 0},
        {5007, BT::GIFT_BUBBLE, 7, 0, false, 0},    {5008, BT::SMOKE_BUBBLE, 8, 0, false, 0},
        {5108, BT::SMOKE_BUBBLE, 8, 1, false, 0},   {6008, BT::SMOKE_BUBBLE, 8, 0, true, 0},
        {6108, BT::SMOKE_BUBBLE, 8, 1, true, 0},    {7008, BT::SMOKE_BUBBLE, 8, 0, false, 0},
        {5109, BT::SWITCH_BUBBLE, 9, 0, false, 1},  {5209, BT::SWITCH_BUBBLE, 9, 0, false, 2},
        {5010, BT::CANNON_BUBBLE, 10, 0, false, 0},
    };
    for (const Case& c : cases) {
        const BubbleCode d = DecodeBubbleCode(c.code);
        EXPECT_EQ(d.type, c.type) << c.code;
        EXPECT_EQ(d.specialCode, c.specialCode) << c.code;
        EXPECT_EQ(d.color, -1) << c.code;
        EXPECT_EQ(d.smokeWidth, c.smokeWidth) << c.code;
        EXPECT_EQ(d.smokeEnable, c.smokeEnable) << c.code;
        EXPECT_EQ(d.switchStatus, c.switchStatus) << c.code;
        EXPECT_TRUE(d.IsComplete()) << c.code;
    }
}

TEST(BubbleCode, ChainAndLockOverlaysWithGroupShapeAndTurn) {
    // The digits read K, R, S, two for G and four for the base code. 123990002 is thus a chain,
    // turned by 60, shape 3, group 99, over base 2. Which shape is mirrored depends on K: shape 2
    // for chains, shape 3 for locks. An unknown K, as in 301010001, still yields an overlay but
    // keeps the base type and stays incomplete.
    struct Case {
        int code;
        std::string_view type;
        std::string_view baseType;
        int color;
        int group;
        std::string_view sprite;
        bool mirrored;
        int rotation;
        bool complete;
    };
    const Case cases[] = {
        // K=1 R=0 S=1 G=1 base 3: a chained plain bubble of colour 3.
        {101010003, BT::CHAIN_BUBBLE, BT::BUBBLE, 3, 1, "suolian", false, 0, true},
        {102020001, BT::CHAIN_BUBBLE, BT::BUBBLE, 1, 2, "suolianwei", true, 0, true},
        {123990002, BT::CHAIN_BUBBLE, BT::BUBBLE, 2, 99, "suolianwei", false, 60, true},
        {130000004, BT::CHAIN_BUBBLE, BT::BUBBLE, 4, 0, "", false, -60, true},
        // K=2 R=2 S=3 G=5 base 205: a locked ice bubble of colour 5, mirrored and turned +60.
        {223050205, BT::LOCK_BUBBLE, BT::ICE_BUBBLE, 5, 5, "soutou_dan", true, 60, true},
        {201070001, BT::LOCK_BUBBLE, BT::BUBBLE, 1, 7, "soutou_shuang", false, 0, true},
        {242000003, BT::LOCK_BUBBLE, BT::BUBBLE, 3, 0, "soutou_dan", false, 0, true},
        {301010001, BT::BUBBLE, BT::BUBBLE, 1, 1, "", false, 0, false},
    };
    for (const Case& c : cases) {
        const BubbleCode d = DecodeBubbleCode(c.code);
        // Asserted because the overlay is dereferenced below.
        ASSERT_TRUE(d.overlay.has_value()) << c.code;
        EXPECT_EQ(d.type, c.type) << c.code;
        EXPECT_EQ(d.baseType, c.baseType) << c.code;
        EXPECT_EQ(d.color, c.color) << c.code;
        EXPECT_EQ(d.overlay->group, c.group) << c.code;
        EXPECT_EQ(d.overlay->sprite, c.sprite) << c.code;
        EXPECT_EQ(d.overlay->mirrored, c.mirrored) << c.code;
        EXPECT_EQ(d.overlay->rotation, c.rotation) << c.code;
        EXPECT_EQ(d.IsComplete(), c.complete) << c.code;
    }
    // A four-digit number has no overlay part, even when it matches no known bubble.
    EXPECT_FALSE(DecodeBubbleCode(9999).overlay.has_value());
}

TEST(BubbleCode, OnlyCodesWithAFullTypeAndColourAreComplete) {
    for (int code : {1, 5, 9, 10, 105, 201, 301, 401, 501, 601, 701, 704, 801, 951, 1001, 1101, 1201, 5001, 5010}) {
        EXPECT_TRUE(DecodeBubbleCode(code).IsComplete()) << code;
    }
    // A type alone is not enough: 705 decodes as a skill bubble but names no skill, and 6 to 8 are
    // plain bubbles without a colour rule.
    for (int code : {0, -1, 6, 7, 8, 106, 705, 800, 1301, 4999, 5000, 5011, 5099, 300000001}) {
        EXPECT_FALSE(DecodeBubbleCode(code).IsComplete()) << code;
    }
}

TEST(BubbleCode, SharedColoursAreDrawnOncePerKey) {
    std::map<int, int> table;
    int draws = 0;
    // Returns the running count, so a resolved colour also tells which draw it came from.
    auto draw = [&draws] { return ++draws; };
    // 951 shares with 851 whichever comes first; code 10 has its own colour.
    EXPECT_EQ(ResolveBubbleColor(DecodeBubbleCode(951), table, draw), 1);
    // Finds the value stored for 951 under their common key, so no second draw takes place.
    EXPECT_EQ(ResolveBubbleColor(DecodeBubbleCode(851), table, draw), 1);
    EXPECT_EQ(ResolveBubbleColor(DecodeBubbleCode(10), table, draw), 2);
    EXPECT_EQ(ResolveBubbleColor(DecodeBubbleCode(10), table, draw), 2);
    // Random colours draw every time; fixed and none never draw.
    EXPECT_EQ(ResolveBubbleColor(DecodeBubbleCode(9), table, draw), 3);
    EXPECT_EQ(ResolveBubbleColor(DecodeBubbleCode(9), table, draw), 4);
    // This 4 is the fixed colour of code 4 and only happens to equal the last draw; the total of
    // four draws below shows that none was made for it.
    EXPECT_EQ(ResolveBubbleColor(DecodeBubbleCode(4), table, draw), 4);
    EXPECT_EQ(ResolveBubbleColor(DecodeBubbleCode(5001), table, draw), -1);
    // No value at all, which differs from the -1 of a bubble that is complete without a colour.
    EXPECT_EQ(ResolveBubbleColor(DecodeBubbleCode(7), table, draw), std::nullopt);
    EXPECT_EQ(draws, 4);
    // Only the shared keys 851 and 10 are stored; random colours leave no entry behind.
    EXPECT_EQ(table.size(), 2u);
}

TEST(BubbleCode, SpriteKeysByTypeAndColour) {
    struct Case {
        std::string_view type;
        int color;
        // Matters for the switch bubble alone, where 1 gives the open picture and 2 the closed
        // one.
        int switchStatus;
        std::string key;
    };
    const Case cases[] = {
        {BT::BUBBLE, 3, 0, "bubble_3"},
        {BT::ANIMAL_BUBBLE, 2, 0, "xiaomaoqiu_2"},
        {BT::ICE_BUBBLE, 5, 0, "bingqiu_5"},
        {BT::VARY_BUBBLE, 1, 0, "wenhao_1"},
        {BT::ADD_BUBBLE, 4, 0, "jiahao_4"},
        {BT::DEC_BUBBLE, 4, 0, "jianhao_4"},
        {BT::CHARGE_SKILL_BUBBLE, 2, 0, "jinengqiu_2"},
        {BT::SKILL_BUBBLE, -1, 0, ""},
        {BT::MASK_BUBBLE, 1, 0, "bubble_1"},
        {BT::HIDE_BUBBLE, 3, 0, "yinshen_3"},
        {BT::COLOR_CLOUD_BUBBLE, 2, 0, "bubble_2"},
        {BT::IRON_BUBBLE, -1, 0, "tieqiu"},
        {BT::CRYSTAL_BUBBLE, -1, 0, "shuijing"},
        {BT::THORN_BUBBLE, -1, 0, "ciqiu"},
        {BT::DEATH_BUBBLE, -1, 0, "bubble_dead"},
        {BT::CLOUD_BUBBLE, -1, 0, "bubble_cloud"},
        {BT::EMPTY_SKILL_BUBBLE, -1, 0, "jinengqiu_xiaoshi"},
        {BT::GIFT_BUBBLE, -1, 0, "bubble_giftball"},
        {BT::SMOKE_BUBBLE, -1, 0, "bubble_smoke"},
        {BT::SWITCH_BUBBLE, -1, 1, "switch_bubble_open"},
        {BT::SWITCH_BUBBLE, -1, 2, "switch_bubble_close"},
        {BT::CANNON_BUBBLE, -1, 0, "tupaoqiu_1"},
        {BT::COLOR_BUBBLE, -1, 0, "caisezhadan60"},
        {BT::DRAGON_BUBBLE, -1, 0, "fenghuangdan_xiao"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BubbleSpriteKey(c.type, c.color, c.switchStatus), c.key) << c.type;
    }
    // A masked bubble itself uses the plain bubble's key, and its cover has this separate one: the
    // colour first, then 1 for on or 5 for off.
    EXPECT_EQ(MaskSpriteKey(4, "On"), "mask_4_1");
    EXPECT_EQ(MaskSpriteKey(4, "Off"), "mask_4_5");
}

} // namespace
} // namespace Korvani::Plinthra
