/*
 * Checks how colours are dealt to the shooter and when the player is warned that shots run low.
 * The colour set fills a bag, draws empty it in random order, and the bag is refilled from the set
 * only once it is empty, so a changed set shows from the next cycle on. Tests that depend on the
 * order of draws seed the shared random generator first. The shooter order functions keep no state
 * of their own: the caller passes in the sequence, the position or the warnings already given.
 */
#include "board/ColorBag.h"
#include "board/ShooterOrder.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Korvani::Plinthra {
namespace {

TEST(ColorBag, EachColourOfTheSetComesOncePerCycle) {
    Engine::Random::Seed(7);
    ColorBag bag;
    bag.ClearSet();
    bag.AddBoardColor(2);
    bag.AddBoardColor(4);
    for (int cycle = 0; cycle < 20; ++cycle) {
        // Braces evaluate the two draws from left to right; sorting then removes the random order
        // within the cycle.
        std::vector<int> drawn{bag.Draw(), bag.Draw()};
        std::sort(drawn.begin(), drawn.end());
        ASSERT_EQ(drawn, (std::vector<int>{2, 4})) << "cycle " << cycle;
    }
}

TEST(ColorBag, StartSetAndBoardColours) {
    ColorBag bag;
    bag.ResetSet(3);
    EXPECT_EQ(bag.ColorSet(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(bag.IsColorInSet(3));
    EXPECT_FALSE(bag.IsColorInSet(4));
    // The set rebuilt from the board keeps the board's order and only the five bubble colours.
    bag.ClearSet();
    // The second 5 is dropped as a duplicate, and -1, 0 and 6 lie outside 1 to 5, which leaves 5,
    // 3, 1.
    for (int c : {5, -1, 3, 5, 0, 6, 1}) {
        bag.AddBoardColor(c);
    }
    EXPECT_EQ(bag.ColorSet(), (std::vector<int>{5, 3, 1}));
}

TEST(ColorBag, EmptySetGivesColourOne) {
    ColorBag bag;
    EXPECT_EQ(bag.Draw(), 1);
    EXPECT_TRUE(bag.Bag().empty());
}

TEST(ColorBag, AColourAboveFiveStopsTheBagUntilItIsEmptied) {
    Engine::Random::Seed(3);
    ColorBag bag;
    bag.ResetSet(6);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(bag.Draw(), 1);
    }
    // Twelve draws took nothing out: the bag still holds all six colours, and each draw answered
    // 1.
    EXPECT_EQ(bag.Bag().size(), 6u);
    bag.EmptyBag();
    bag.ResetSet(2);
    const int first = bag.Draw();
    EXPECT_TRUE(first == 1 || first == 2);
}

TEST(ColorBag, ACycleStartedBeforeTheSetChangedStillGivesItsColours) {
    Engine::Random::Seed(11);
    ColorBag bag;
    bag.ResetSet(3);
    const int first = bag.Draw();
    // Clears the set but not the bag. If the first draw was 2, the bag still gives 1 and 3 before
    // the new set supplies 2.
    bag.ClearSet();
    bag.AddBoardColor(first);
    std::vector<int> rest{bag.Draw(), bag.Draw()};
    std::sort(rest.begin(), rest.end());
    std::vector<int> expected;
    for (int c = 1; c <= 3; ++c) {
        if (c != first) {
            expected.push_back(c);
        }
    }
    EXPECT_EQ(rest, expected);
    EXPECT_EQ(bag.Draw(), first) << "the next cycle comes from the new set";
}

TEST(ColorBag, TheSameSeedGivesTheSameDraws) {
    auto run = [] {
        Engine::Random::Seed(2024);
        ColorBag bag;
        bag.ResetSet(5);
        std::vector<int> out;
        for (int i = 0; i < 40; ++i) {
            out.push_back(bag.Draw());
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(ShooterOrder, TheLevelsSequenceThenRandomBubbles) {
    const std::vector<int> order{3, 0, 5};
    // Positions count from 1. The 0 at position 2 and positions 4 and 5 beyond the end all give 9,
    // the random code.
    const int expected[] = {3, 9, 5, 9, 9};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(ShooterOrder::NextShooterCode(order, k), expected[k - 1]) << k;
        EXPECT_EQ(ShooterOrder::HasBubbleOrder(order, k), expected[k - 1] != 9) << k;
    }
    EXPECT_EQ(ShooterOrder::NextShooterCode({}, 1), Config::BUBBLE_RANDOM_FLAG);
}

TEST(ShooterOrder, ShotsLeftWarningsComeOncePerLevel) {
    struct Case {
        int startShots;
        std::vector<int> warnedAt; // shots left after the shots that warn
    };
    // Starting with 7 shots, the first shot leaves 6, already below ten, so the first warning
    // comes there and the second at 5. Starting with 6, the first shot leaves 5 and only one
    // warning is given.
    const Case cases[] = {
        {20, {10, 5}}, {11, {10, 5}}, {7, {6, 5}}, {6, {5}}, {3, {2}},
    };
    for (const Case& c : cases) {
        // Carries what was already warned from call to call, so each level needs a fresh one.
        ShooterOrder::Warnings given;
        std::vector<int> warned;
        for (int left = c.startShots - 1; left >= 0; --left) {
            if (ShooterOrder::TakeShotsLeftWarning(left, given)) {
                warned.push_back(left);
            }
        }
        EXPECT_EQ(warned, c.warnedAt) << c.startShots;
    }
}

} // namespace
} // namespace Korvani::Plinthra
