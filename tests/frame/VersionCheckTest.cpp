/*
 * Feeds update replies, split by #, to the version decision for version 10213 and checks both the
 * verdict and whether the reply could be read.
 */
#include "frame/GameManager.h"

#include <gtest/gtest.h>

using Korvani::Plinthra::GameManager;
using Decision = GameManager::VersionDecision;

TEST(VersionCheck, DecisionTable) {
    struct Case {
        const char* reply;
        Decision decision;
        bool readable;
    } cases[] = {
        {"10300#1#x#10000", Decision::Optional, true},
        {"10300#0#x#10000", Decision::Forced, true},
        {"10213#0#x#10213", Decision::Forced, true}, // at the lowest supported version
        {"10213#1#x#10000", Decision::None, true},
        {"10000#1#x#20000", Decision::Forced, true}, // older than the lowest supported one
        {"10300#0", Decision::Forced, true},         // field 3 is not needed once forced
        {"10300#1", Decision::None, false},          // field 3 missing
        {"10000#1", Decision::None, false},
        {"abc#1#x#0", Decision::None, false},
        {"", Decision::None, false},
        {"10300#1#x#1x", Decision::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        auto verdict = GameManager::Decide(10213, c.reply);
        EXPECT_EQ(verdict.decision, c.decision);
        // None is given both for a reply that asks for nothing and for one that cannot be read; an
        // empty error text tells the two apart.
        EXPECT_EQ(verdict.error.empty(), c.readable) << verdict.error;
    }
}
