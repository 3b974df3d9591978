// Bubble codes applied to real pooled bubble objects on a level's board: type, colour, specials' parameters,
// overlays and the pictures they show.
#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "board/BubbleTypes.h"
#include "board/GameLogic.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;

// Each test gets a harness of its own, with level 1 entered before the test body runs. The level
// has to come first, because random and shared codes take their colour from the level's colour
// set.
class BubbleOnBoard : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes the framework skip the test body, so no test works on a board
    // that is not there. The && keeps EnterLevel from being called on a harness that is not ready.
    void SetUp() override { ASSERT_TRUE(board.ready() && board.EnterLevel(1)); }
    // The bubble comes out of the pool and gets its type from Init alone. Nothing here pushes it
    // back, so a test can hold several bubbles at once.
    Bubble* Made(int code) {
        Bubble* b = BubbleManager::Instance()->Get(nullptr);
        b->Init(nullptr, code, nullptr);
        return b;
    }
    BoardHarness board;
};

// Kept apart from -1, which the tables use as the real colour value of bubbles without a colour,
// such as iron or skill bubbles.
constexpr int kRandom = -2; // any colour of the level's colour set

// The defaults are the values of a bubble without skill, mask, hiding, smoke or switch, so a row
// names only what differs. Rows are filled by position: a new field belongs at the end, or every
// longer row shifts.
struct CodeCase {
    int code;
    std::string type;
    int color;
    // Not compared when the colour is kRandom, since the picture's name then depends on the colour
    // drawn.
    std::string sprite;
    std::string skill = "";
    std::string mask = "";
    std::string hide = "Off";
    int smokeWidth = 0;
    bool smokeEnable = false;
    int switchStatus = 0;
};

TEST_F(BubbleOnBoard, EveryRangeOfCodesGivesItsTypeColourAndPicture) {
    // Below 5000 the hundreds pick the type and the last digit the colour: 205 is ice of colour 5.
    // Two hundreds can share a type and differ in state: 801 is a mask that is "On", 905 one that
    // is "Off". From 5001 on, the last two digits pick the type and the digits before them its
    // parameter: 5109 and 5209 are both switches, with status 1 and 2, while 5108 is smoke of
    // width 1 and 6008 smoke that is enabled.
    const CodeCase cases[] = {
        {3, "BUBBLE", 3, "bubble_3"},
        {9, "BUBBLE", kRandom, ""},
        {103, "ANIMAL_BUBBLE", 3, "xiaomaoqiu_3"},
        {205, "ICE_BUBBLE", 5, "bingqiu_5"},
        {301, "VARY_BUBBLE", 1, "wenhao_1"},
        {402, "ADD_BUBBLE", 2, "jiahao_2"},
        {503, "DEC_BUBBLE", 3, "jianhao_3"},
        {604, "CHARGE_SKILL_BUBBLE", 4, "jinengqiu_4"},
        {701, "SKILL_BUBBLE", -1, "", "fire"},
        {704, "SKILL_BUBBLE", -1, "", "wind"},
        {801, "MASK_BUBBLE", 1, "bubble_1", "", "On"},
        {905, "MASK_BUBBLE", 5, "bubble_5", "", "Off"},
        {1001, "HIDE_BUBBLE", 1, "yinshen_1", "", "", "On"},
        {1102, "HIDE_BUBBLE", 2, "yinshen_2"},
        {1203, "COLOR_CLOUD_BUBBLE", 3, "bubble_3"},
        {5001, "IRON_BUBBLE", -1, "tieqiu"},
        {5002, "CRYSTAL_BUBBLE", -1, "shuijing"},
        {5003, "THORN_BUBBLE", -1, "ciqiu"},
        {5004, "DEATH_BUBBLE", -1, "bubble_dead"},
        {5005, "CLOUD_BUBBLE", -1, "bubble_cloud"},
        {5006, "EMPTY_SKILL_BUBBLE", -1, "jinengqiu_xiaoshi"},
        {5007, "GIFT_BUBBLE", -1, "bubble_giftball"},
        {5108, "SMOKE_BUBBLE", -1, "bubble_smoke", "", "", "Off", 1, false},
        {6008, "SMOKE_BUBBLE", -1, "bubble_smoke", "", "", "Off", 0, true},
        {5109, "SWITCH_BUBBLE", -1, "switch_bubble_open", "", "", "Off", 0, false, 1},
        {5209, "SWITCH_BUBBLE", -1, "switch_bubble_close", "", "", "Off", 0, false, 2},
        {5010, "CANNON_BUBBLE", -1, "tupaoqiu_1"},
    };
    // Used only for the size shown in a failure message; membership is asked of the logic itself.
    const auto& colours = board.logic().BubbleColorSet();
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        const Bubble* b = Made(c.code);
        EXPECT_EQ(b->BubbleType(), c.type);
        // A drawn colour cannot be written in the table, so it is checked for membership in the
        // level's set. The picture must then name that same colour, which shows that both come
        // from one draw.
        if (c.color == kRandom) {
            EXPECT_TRUE(board.logic().IsColorInSet(b->Color())) << b->Color() << " of " << colours.size();
            EXPECT_EQ(b->SpriteKey(), "bubble_" + std::to_string(b->Color()));
        } else {
            EXPECT_EQ(b->Color(), c.color);
            EXPECT_EQ(b->SpriteKey(), c.sprite);
        }
        EXPECT_EQ(b->Skill(), c.skill);
        EXPECT_EQ(b->maskStatus, c.mask);
        EXPECT_EQ(b->HideStatus(), c.hide);
        EXPECT_EQ(b->SmokeWidth(), c.smokeWidth);
        EXPECT_EQ(b->SmokeEnable(), c.smokeEnable);
        EXPECT_EQ(b->switchStatus, c.switchStatus);
        // No code in this table carries a chain or lock, and -1 stands for no group.
        EXPECT_EQ(b->LockGroup(), -1);
        EXPECT_TRUE(b->Alive());
        // Only 1001 is hidden "On" and so drawn at 80/255, about 0.31. 1102 has the same type but
        // is "Off" and stays fully opaque.
        EXPECT_FLOAT_EQ(b->CG()->alpha, c.hide == "On" ? 80.0f / 255.0f : 1.0f);
    }
}

TEST_F(BubbleOnBoard, TheBubblesPartsFollowItsKind) {
    const Bubble* animal = Made(101);
    EXPECT_TRUE(animal->catAnimNode->activeSelf());
    const Bubble* mask = Made(802);
    EXPECT_TRUE(mask->maskImg->gameObject()->activeSelf());
    const Bubble* skill = Made(703);
    EXPECT_TRUE(skill->skillAniNode->gameObject()->activeSelf());
    // The last digit of a skill code picks the skill: 703 is skill 3, the one the last test of
    // this file reads back as "ice".
    EXPECT_EQ(skill->skillAniNode->currentState(), "IceSkillStandby");
    const Bubble* cannon = Made(5010);
    EXPECT_TRUE(cannon->cannon->activeSelf());
    // A pooled bubble made plain again shows none of its earlier parts.
    Bubble* reused = Made(101);
    // Init runs again on the same object with no trip through the pool, so Init itself has to
    // switch the cat off.
    reused->Init(nullptr, 2, nullptr);
    EXPECT_FALSE(reused->catAnimNode->activeSelf());
    EXPECT_FALSE(reused->chainNode->activeSelf());
}

struct OverlayCase {
    int code;
    std::string type;
    int color;
    int group;
    std::string sprite;
    float scaleX;
    float rotation;
};

TEST_F(BubbleOnBoard, ChainAndLockOverlaysTakeGroupShapeAndTurn) {
    // The nine digits split as 1-2-2-4: kind of overlay, shape and turn, group, and the code of
    // the bubble beneath. 223050205 is thus a lock (2), mirrored and turned by 60 (23), in group 5
    // (05), over code 205, which gives colour 5. In 100010001 the shape is 00: there is no overlay
    // picture, but the type and group still hold.
    const OverlayCase cases[] = {
        {101010003, "CHAIN_BUBBLE", 3, 1, "suolian", 1, 0},
        {102070001, "CHAIN_BUBBLE", 1, 7, "suolianwei", -1, 0},
        {133990002, "CHAIN_BUBBLE", 2, 99, "suolianwei", 1, -60},
        {223050205, "LOCK_BUBBLE", 5, 5, "soutou_dan", -1, 60},
        {201020004, "LOCK_BUBBLE", 4, 2, "soutou_shuang", 1, 0},
        {100010001, "CHAIN_BUBBLE", 1, 1, "", 1, 0},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.code);
        const Bubble* b = Made(c.code);
        EXPECT_EQ(b->BubbleType(), c.type);
        EXPECT_EQ(b->Color(), c.color);
        EXPECT_EQ(b->LockGroup(), c.group);
        EXPECT_EQ(b->OverlaySpriteKey(), c.sprite);
        // Locks use the chain node too, and it is active even when the overlay has no picture. As
        // an ASSERT inside the loop, a failure here ends the whole test and not just this row.
        ASSERT_TRUE(b->chainNode->activeSelf());
        EXPECT_FLOAT_EQ(b->chainNode->transform().localScale.x, c.scaleX);
        EXPECT_FLOAT_EQ(b->chainNode->transform().localRotation, c.rotation);
    }
}

TEST_F(BubbleOnBoard, EveryTypeAndEveryChangeOfTypeCarriesItsKind) {
    using Change = std::function<void(Bubble&)>;
    struct KindCase {
        int code;
        Change change; // null: the bubble as its code made it
        BubbleKind kind;
    };
    // Rows with a null change check the kind that Init gives. The last six change the bubble
    // afterwards, each by another route, so a route that sets the type's name but leaves the old
    // kind behind shows up here.
    const KindCase cases[] = {
        {3, nullptr, BubbleKind::Bubble},
        {103, nullptr, BubbleKind::Animal},
        {205, nullptr, BubbleKind::Ice},
        {301, nullptr, BubbleKind::Vary},
        {402, nullptr, BubbleKind::Add},
        {503, nullptr, BubbleKind::Dec},
        {604, nullptr, BubbleKind::ChargeSkill},
        {701, nullptr, BubbleKind::Skill},
        {801, nullptr, BubbleKind::Mask},
        {1001, nullptr, BubbleKind::Hide},
        {1203, nullptr, BubbleKind::ColorCloud},
        {5001, nullptr, BubbleKind::Iron},
        {5002, nullptr, BubbleKind::Crystal},
        {5003, nullptr, BubbleKind::Thorn},
        {5004, nullptr, BubbleKind::Death},
        {5005, nullptr, BubbleKind::Cloud},
        {5006, nullptr, BubbleKind::EmptySkill},
        {5007, nullptr, BubbleKind::Gift},
        {5108, nullptr, BubbleKind::Smoke},
        {5109, nullptr, BubbleKind::Switch},
        {5010, nullptr, BubbleKind::Cannon},
        {101010003, nullptr, BubbleKind::Chain},
        {201020004, nullptr, BubbleKind::Lock},
        {3, [](Bubble& b) { b.SetColorBubble(); }, BubbleKind::Color},
        {3, [](Bubble& b) { b.SetDragonBubble(); }, BubbleKind::Dragon},
        {3, [](Bubble& b) { b.ChangeShootBubbleToSkillBubble(2); }, BubbleKind::Skill},
        {5002, [](Bubble& b) { b.ChangeCrystalBubbleToStandardBubble(2); }, BubbleKind::Bubble},
        {205, [](Bubble& b) { b.BubbleType("ANIMAL_BUBBLE"); }, BubbleKind::Animal},
        {5001, [](Bubble& b) { b.Init(nullptr, 402, nullptr); }, BubbleKind::Add},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.code);
        Bubble* b = Made(c.code);
        // A std::function made from nullptr tests as false; calling it would throw.
        if (c.change) {
            c.change(*b);
        }
        EXPECT_EQ(b->Kind(), c.kind) << b->BubbleType();
        // The bubble's own kind and the kind looked up from its type name must agree, so a new
        // type has to be known to both.
        EXPECT_EQ(KindOf(b->BubbleType()), c.kind) << b->BubbleType();
    }
    EXPECT_EQ(KindOf("NO_SUCH_BUBBLE"), BubbleKind::Unknown);
}

TEST_F(BubbleOnBoard, SharedColoursAreDrawnOncePerLevel) {
    const int ten = Made(10)->Color();
    EXPECT_TRUE(board.logic().IsColorInSet(ten));
    // Repeated because a single equal pair could also come from two separate draws.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Made(10)->Color(), ten);
    }
    // The "Off" mask code shares with the "On" code of the same offset, whichever comes first.
    const int off = Made(951)->Color();
    EXPECT_EQ(Made(851)->Color(), off);
    // 951 was made first, yet its colour is filed under 951 - 100 = 851. The pair therefore has
    // one entry, and 851 finds it instead of drawing again.
    EXPECT_EQ(board.logic().GroupColorTable.count(851), 1u);
    EXPECT_EQ(board.logic().GroupColorTable.count(951), 0u);
}

TEST_F(BubbleOnBoard, ACodeWithoutTypeKeepsWhatThePreviousUseLeft) {
    Bubble* b = Made(204);
    // 1301 matches no type, so Init leaves both the ice type and colour 4 of code 204 in place.
    b->Init(nullptr, 1301, nullptr);
    EXPECT_EQ(b->BubbleType(), "ICE_BUBBLE");
    EXPECT_EQ(b->Color(), 4);
    // Offsets 5 to 7 give the type but no colour.
    b->Init(nullptr, 406, nullptr);
    EXPECT_EQ(b->BubbleType(), "ADD_BUBBLE");
    // The 4 still comes from code 204, two Inits earlier; 406 replaced only the type.
    EXPECT_EQ(b->Color(), 4);
}

TEST_F(BubbleOnBoard, RulesOfRemovalMovementAndSwapByType) {
    struct Case {
        int code;
        bool removable, movable, switchable;
    };
    // State counts as well as type: a mask that is "On" (801) cannot be removed, one that is "Off"
    // (901) can. Ice and locks can be removed but not moved, a chain allows neither, and only the
    // skill bubble refuses the swap.
    const Case cases[] = {
        {1, true, true, true},          {5001, false, true, true}, {5003, false, true, true},
        {5010, false, true, true},      {801, false, true, true},  {901, true, true, true},
        {1001, false, true, true},      {201, true, false, true},  {101010001, false, false, true},
        {201010001, true, false, true}, {701, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Bubble* b = Made(c.code);
        EXPECT_EQ(b->IsRemoveable(), c.removable);
        EXPECT_EQ(b->IsMoveable(), c.movable);
        EXPECT_EQ(b->BubbleSwitchable(), c.switchable);
    }
    Bubble* ball = Made(1);
    ball->SetColorBubble();
    EXPECT_FALSE(ball->BubbleSwitchable());
    // This call restores the type as well as the picture, and colour 1 has survived the time as a
    // colour bubble.
    ball->SetStandardBubbleImg();
    EXPECT_EQ(ball->BubbleType(), "BUBBLE");
    EXPECT_EQ(ball->Color(), 1);
    ball->ChangeShootBubbleToSkillBubble(3);
    EXPECT_EQ(ball->Skill(), "ice");
}

} // namespace
} // namespace Korvani::Plinthra
