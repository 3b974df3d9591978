// How shots settle around chains and locks (the pending-removal count always comes back to 0, so the board
// never freezes under the input mask), the physics materials of falling bubbles, and the level that a first
// clear sends for a linked social account.
#include "TurnCheck.h"
#include "board/Bubble.h"
#include "board/BucketMaterial.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/MaskForm.h"
#include "frame/GameSettings.h"
#include "frame/Global.h"
#include "platform/net/Http.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestSocialSignIn.h"
#include "playerdata/UserDataManager.h"
#include "services/social/KVFacebookHelper.h"
#include "support/BoardHarness.h"
#include "support/TestHttpsServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::Describe;
using ::Plinthra::Test::ExpectTurn;
using ::Plinthra::Test::TurnExpectation;
using Rows = std::vector<std::vector<int>>;

// Codes: a chain or lock over a plain bubble of `color` in lock group `group`.
constexpr int Chain(int color, int group) {
    return 101'000'000 + group * 10'000 + color;
}
constexpr int Lock(int color, int group) {
    return 201'000'000 + group * 10'000 + color;
}

struct ChainCase {
    const char* name;
    Rows rows;
    std::vector<int> order;
    GridPos shot;
    TurnExpectation turn;
    std::vector<std::pair<GridPos, std::string>> cells; // what stands there afterwards
};

TEST(ShotChains, ALockPoppedWithItsGroupFreesTheChainsAndTheCountComesBackToZero) {
    const std::vector<ChainCase> cases = {
        {"a lock in a match pops and frees its chains, which stay",
         {{Lock(1, 0), 1, 0, 3}, {Chain(2, 0), Chain(2, 0), 3}},
         {1, 2, 2},
         {0, 2},
         // Two plain pops (10 each, charging colour 1) and the lock (30); the bonus is times combo 0.
         {{50},
          1,
          {{"GameFormChargeSkillEventArgs", 2},
           {"GameFormShowExtraScoreEventArgs", 1},
           {"GameFormMoveBubbleEventArgs", 1}}},
         {{{1, 0}, "BUBBLE:2"}, {{1, 1}, "BUBBLE:2"}, {{0, 0}, "."}}},
        {"two locks of one group in one match: the second is freed by the first and stays",
         {{3, Lock(1, 0), 0, Lock(1, 0), 3}, {Chain(2, 0), Chain(2, 0), Chain(2, 0)}},
         {1, 2, 2},
         {0, 2},
         // The shot (10) and the first lock (30) pop; the second lock became a plain bubble of its group.
         {{40},
          1,
          {{"GameFormChargeSkillEventArgs", 1},
           {"GameFormShowExtraScoreEventArgs", 1},
           {"GameFormMoveBubbleEventArgs", 1}}},
         {{{0, 1}, "."}, {{0, 3}, "BUBBLE:1"}, {{1, 2}, "BUBBLE:2"}}},
        {"chains without their lock in the match stay chained",
         {{Lock(2, 0), 1, 0, 3}, {Chain(1, 0), Chain(1, 0), 3}},
         {1, 2, 2},
         {0, 2},
         // A miss: the board may move at once and again when the bumped neighbours are back.
         {{0}, 0, {{"GameFormMoveBubbleEventArgs", 2}}},
         {{{1, 1}, "CHAIN_BUBBLE:1"}, {{0, 0}, "LOCK_BUBBLE:2"}}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture(c.rows, c.order, "Pet", 5)));
        GameLogic& logic = board.logic();
        board.Shoot(c.shot.row, c.shot.col);
        ASSERT_TRUE(board.Settle()) << "pending " << logic.RemoveCount() << ", mask " << MaskForm::ShowCount();
        EXPECT_EQ(logic.RemoveCount(), 0);
        ExpectTurn(board, c.turn);
        for (const auto& [at, what] : c.cells) {
            EXPECT_EQ(Describe(logic.GetBubble(at)), what) << at.row << "," << at.col;
        }
    }
}

TEST(ShotChains, AChainFreedInThisShotIsRefusedByALaterSearchWithoutHoldingTheBoard) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(board.EnterBoard(
        BoardHarness::Fixture({{Lock(1, 0), 1, 0, 3}, {Chain(2, 0), Chain(2, 0), 3}}, {1, 2, 2}, "Pet", 5)));
    GameLogic& logic = board.logic();
    board.Shoot(0, 2);
    const int pending = logic.RemoveCount();
    ASSERT_EQ(pending, 3);
    ASSERT_EQ(Describe(logic.GetBubble(1, 0)), "BUBBLE:2") << "freed at once";
    // A second colour search of the same shot (as the colour ball's next neighbour makes) reaches the freed
    // chain: it is refused and must not be counted.
    logic.RemoveMatchBubbles(1, 0, 2, 1);
    EXPECT_EQ(logic.RemoveCount(), pending);
    ASSERT_TRUE(board.Settle()) << "pending " << logic.RemoveCount();
    EXPECT_EQ(Describe(logic.GetBubble(1, 0)), "BUBBLE:2");
    EXPECT_EQ(Describe(logic.GetBubble(1, 1)), "BUBBLE:2");
    // The second search shows its own bonus (0 at combo 0).
    ExpectTurn(board, {{50},
                       1,
                       {{"GameFormChargeSkillEventArgs", 2},
                        {"GameFormShowExtraScoreEventArgs", 2},
                        {"GameFormMoveBubbleEventArgs", 1}}});

    // The next shot clears the lock group: the freed pair now matches like plain bubbles.
    board.ClearEvents();
    board.Shoot(2, 0);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(logic.GetBubble(1, 0), nullptr);
    EXPECT_EQ(logic.GetBubble(1, 1), nullptr);
    ExpectTurn(board, {{50 + 30 + 30 * 1},
                       2,
                       {{"GameFormChargeSkillEventArgs", 3},
                        {"GameFormShowExtraScoreEventArgs", 1},
                        {"GameFormMoveBubbleEventArgs", 1}}});
}

TEST(FallingBodies, MaterialsComeFromTheirAssetsAndABrokenOneIsRefused) {
    struct Case {
        const char* text;
        bool readable;
    };
    for (const Case& c : {Case{R"({"friction": 0.25, "bounciness": 1})", true}, Case{R"({"friction": 0.25})", false},
                          Case{R"({"friction": "0.3", "bounciness": 0.5})", false},
                          Case{R"({"friction": 0.3, "bounciness": 1.5})", false},
                          Case{R"({"friction": -0.1, "bounciness": 0.5})", false}, Case{R"([0.3, 0.5])", false},
                          Case{"not json", false}}) {
        SCOPED_TRACE(c.text);
        const auto material = ParseBucketMaterial(c.text);
        ASSERT_EQ(material.has_value(), c.readable);
        if (material) {
            EXPECT_FLOAT_EQ(material->friction, 0.25f);
            EXPECT_FLOAT_EQ(material->bounciness, 1.0f);
        }
    }
    BoardHarness board; // the asset system of a running game
    ASSERT_TRUE(board.ready());
    const std::vector<std::pair<const char*, Engine::PhysicsMaterial>> shipped = {
        {"BucketLow", {0.6f, 0.1f}}, {"BucketHigh", {0.3f, 0.45f}}, {"BucketMax", {0.1f, 0.8f}}};
    for (const auto& [key, values] : shipped) {
        const Engine::PhysicsMaterial m = BucketMaterial(key);
        EXPECT_FLOAT_EQ(m.friction, values.friction) << key;
        EXPECT_FLOAT_EQ(m.bounciness, values.bounciness) << key;
    }
    const Engine::PhysicsMaterial unknown = BucketMaterial("BucketNone");
    EXPECT_FLOAT_EQ(unknown.friction, Engine::PhysicsMaterial{}.friction);
}

TEST(FallingBodies, ADroppedBubbleFallsWithTheMaterialOfItsKind) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    // The shot pops the three 1s of row 0; what hung from them drops, while (0, 10) keeps the board alive.
    const Rows rows = {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {2, 5001}, {5003}};
    ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture(rows, {1, 1, 1}, "Pet", 5)));
    struct Case {
        const char* name;
        int row;
        int col;
        Engine::PhysicsMaterial material;
    };
    const std::vector<Case> cases = {
        {"a plain bubble is lively", 1, 0, {0.3f, 0.45f}},
        {"an iron bubble falls heavy", 1, 1, {0.6f, 0.1f}},
        {"a thorn bubble falls heavy", 2, 0, {0.6f, 0.1f}},
    };
    std::vector<Bubble*> bubbles;
    for (const Case& c : cases) {
        bubbles.push_back(board.logic().GetBubble(c.row, c.col));
        ASSERT_NE(bubbles.back(), nullptr) << c.name;
    }
    board.Shoot(0, 2);
    const auto allFalling = [&bubbles] {
        return std::all_of(bubbles.begin(), bubbles.end(), [](Bubble* b) { return b->rigidbody.enabled(); });
    };
    ASSERT_TRUE(board.game().StepUntil(allFalling, 300)) << "the cut-off bubbles fall";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Engine::PhysicsMaterial got = bubbles[i]->rigidbody.material();
        EXPECT_FLOAT_EQ(got.friction, cases[i].material.friction);
        EXPECT_FLOAT_EQ(got.bounciness, cases[i].material.bounciness);
    }
    EXPECT_TRUE(board.Settle());
}

// The level a first clear sends to the game server for a linked social account.
struct SubmitCase {
    const char* name;
    std::string facebookId;
    int starsBefore; // of level 1 in the save
    bool sent;
};

// Back to no game server once a case is done, after its run has stopped.
struct ServerSettings {
    ServerSettings() = default;
    ServerSettings(const ServerSettings&) = delete;
    ServerSettings& operator=(const ServerSettings&) = delete;
    ~ServerSettings() {
        Engine::Http::Shutdown();
        GameSettings::Reset();
    }
};

TEST(FirstClear, SendsTheNewLevelForALinkedAccountOnly) {
    ::Plinthra::Test::TestHttpsServer server;
    server.Get("/bubble/submit_level.php", [](const ::Plinthra::Test::RecordedRequest&) {
        return ::Plinthra::Test::Reply{200, "success~"};
    });
    // The submission names the social network's logged-in user.
    auto social = std::make_shared<Engine::TestSocialSignIn>();
    social->script()->loggedIn = true;
    social->script()->userId = "7001";
    Engine::SdkServices::SetSocial(social);
    const std::vector<SubmitCase> cases = {
        {"linked, first clear", "7001", 0, true},
        {"not linked", "", 0, false},
        {"linked, a replay of a won level", "7001", 2, false},
    };
    for (const SubmitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServerSettings settingsGuard;
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1)));
        ASSERT_NE(KVFacebookHelper::Instance(), nullptr) << "the social component outlives the scene loads";
        GameSettingsValues settings;
        settings.gameServer = server.BaseUrl();
        settings.caBundle = server.CaFile();
        GameSettings::Set(settings);
        auto* manager = UserDataManager::Instance();
        auto save = manager->GetUserData();
        save->FacebookId(c.facebookId);
        save->Level(1);
        if (c.starsBefore > 0) {
            manager->SetLevelStar(1, c.starsBefore);
        }
        const auto submissions = [&server] {
            std::vector<::Plinthra::Test::RecordedRequest> found;
            for (const auto& r : server.Requests()) {
                if (r.path == "/bubble/submit_level.php") {
                    found.push_back(r);
                }
            }
            return found;
        };
        const std::size_t before = submissions().size();
        board.Shoot(0, 2);
        // The level screen counts the freed animal.
        ASSERT_TRUE(board.game().StepUntil([&] { return Global::GameStatus == GameEndType::GameWin; }, 600));
        EXPECT_EQ(save->Level(), c.starsBefore > 0 ? 1 : 2);
        // The request goes on the client's threads: give it real time to arrive.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(c.sent ? 5000 : 500);
        while (submissions().size() == before && std::chrono::steady_clock::now() < deadline) {
            board.game().Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto sent = submissions();
        ASSERT_EQ(sent.size() - before, c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent.back().method, "GET");
            EXPECT_EQ(sent.back().Field("id"), c.facebookId);
            EXPECT_EQ(sent.back().Field("level"), "2");
        }
    }
    Engine::SdkServices::SetSocial(nullptr);
}

} // namespace
} // namespace Korvani::Plinthra
