// A level entered and restarted on the running game: the board built from the level file, the road into it
// (play type, life, mask, screen), the level snapshot in the save, growing the board, and a seeded replay.
#include "board/GameLogic.h"
#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "board/Cell.h"
#include "board/LevelManager.h"
#include "forms/MaskForm.h"
#include "frame/Global.h"
#include "levelscreens/GameForm.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::BoardHarnessOptions;

std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

int BubblesOnBoard(const GameLogic& logic) {
    int n = 0;
    for (int r = 0; r < static_cast<int>(logic.BubbleInfo().size()); ++r) {
        for (int c = 0; c < 12; ++c) {
            n += logic.GetBubble(r, c) != nullptr ? 1 : 0;
        }
    }
    return n;
}

TEST(EnterLevel, BuildsTheBoardOfTheLevelFileAndSpendsALife) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    const int lives = Save()->Life();
    ASSERT_TRUE(board.EnterLevel(1));
    GameLogic& logic = board.logic();
    const auto level = LevelManager::LoadLevelFile(1);
    ASSERT_TRUE(level);
    const auto& map = level->BubbleMap;
    const int codes = static_cast<int>(std::count_if(map.begin(), map.end(), [](int c) { return c > 0; }));
    const int animals =
        static_cast<int>(std::count_if(map.begin(), map.end(), [](int c) { return c > 100 && c <= 200; }));

    EXPECT_EQ(Global::Level, 1);
    EXPECT_EQ(Global::GameType, ::GameType::Play);
    EXPECT_EQ(Save()->Life(), lives - 1);
    board.game().StepSeconds(0.3f); // the smoke clouds' delay holds the mask too
    EXPECT_EQ(MaskForm::ShowCount(), 0) << "the screen lowers the entry's mask";
    EXPECT_TRUE(logic.IsPlaying());
    EXPECT_EQ(BubblesOnBoard(logic), codes);
    EXPECT_EQ(logic.CollectableBubbleNum(), codes);
    EXPECT_EQ(logic.GoalNumTotal, animals);
    EXPECT_EQ(logic.LvTotalRowNum(), logic.GetTotalRowNum());
    EXPECT_EQ(logic.BallNum(), level->BallNum);
    // Each cell holds the code of its place in the flat map.
    for (int r = 0; r < static_cast<int>(logic.BubbleInfo().size()); ++r) {
        for (int c = 0; c < GameLogic::GetColNum(r); ++c) {
            const int index = Cell::GetMapOffset(r, c);
            const int code = static_cast<std::size_t>(index) < map.size() ? map[static_cast<std::size_t>(index)] : 0;
            const Bubble* b = logic.GetBubble(r, c);
            EXPECT_EQ(b != nullptr ? b->flag : 0, code) << r << "," << c;
        }
    }
    // Odd rows sit half a cell to the right, rows overlap by 6 units.
    const float d = logic.BubbleDiameter();
    ASSERT_GT(d, 0.0f);
    const auto p00 = Engine::RectOf(logic.GetCell(0, 0)->gameObject())->anchoredPosition();
    const auto p10 = Engine::RectOf(logic.GetCell(1, 0)->gameObject())->anchoredPosition();
    EXPECT_FLOAT_EQ(p10.x - p00.x, d / 2);
    EXPECT_FLOAT_EQ(p00.y - p10.y, d - 6);
    EXPECT_GT(logic.BubbleWorldRadius(), 0.0f);
}

TEST(EnterLevel, PlayTypeFollowsTheStoredStarsAndStarLevelsGetTheirStars) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    UserDataManager::Instance()->SetLevelStar(2, 2);
    ASSERT_TRUE(board.EnterLevel(2));
    EXPECT_EQ(Global::GameType, ::GameType::Replay);
    for (int c = 0; c < 12; ++c) {
        EXPECT_NE(board.logic().GetCell(0, c)->star.Get(), nullptr) << c;
    }
    EXPECT_EQ(board.logic().GetCell(1, 0)->star.Get(), nullptr);
}

TEST(EnterLevel, ALevelThatCannotBeLoadedIsNotEnteredAndCostsNoLife) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterLevel(1));
    const int lives = Save()->Life();
    board.logic().EnterGame(999);
    board.game().Step(30);
    EXPECT_EQ(Global::Level, 1);
    EXPECT_EQ(Save()->Life(), lives);
    EXPECT_EQ(MaskForm::ShowCount(), 0);
}

TEST(RestartLevel, StartsTheSameLevelAfreshWithoutANewPlayEvent) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterLevel(1));
    GameLogic& logic = board.logic();
    const double started = logic.StartTime();
    const int lives = Save()->Life();
    ASSERT_TRUE(board.Fire());
    board.AttachShot(6, 0);
    logic.AddScore(50);
    logic.FirstCharge(false);
    const std::size_t idle = BubbleManager::Instance()->IdleCount();
    board.game().Step(5);
    const int scoreBefore = logic.Score();

    ASSERT_TRUE(board.Restart());
    EXPECT_EQ(logic.BallNum(), logic.GetLevelData().BallNum);
    EXPECT_EQ(logic.Score(), 0);
    EXPECT_EQ(logic.Combo(), 0);
    EXPECT_EQ(logic.GoalNum(), 0);
    EXPECT_TRUE(logic.FirstCharge());
    EXPECT_EQ(logic.BubbleColorSet(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(logic.ShootCount(), 3) << "a ready and a waiting bubble were made anew";
    EXPECT_EQ(logic.ShootBubbleList().size(), 1u);
    // Written only through the counters: the snapshot keeps the old score until the next one.
    EXPECT_EQ(Save()->UserMapData()->score, scoreBefore);
    EXPECT_FALSE(Save()->UserMapData()->firstCharge);
    EXPECT_EQ(logic.StartTime(), started);
    EXPECT_EQ(Save()->Life(), lives);
    // The old board's bubbles went through the pool and came back out for the new one.
    EXPECT_EQ(BubblesOnBoard(logic), logic.CollectableBubbleNum());
    EXPECT_LE(BubbleManager::Instance()->IdleCount(), idle + 2);
}

TEST(LevelSnapshot, CountersAndOccupiedCellsReachTheSave) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterLevel(1));
    GameLogic& logic = board.logic();
    auto map = Save()->UserMapData();
    auto cellsListed = [&] {
        std::set<std::pair<int, int>> listed;
        for (const auto& record : map->bubbleCellDatas) {
            listed.insert({record->row, record->col});
        }
        return listed;
    };
    std::set<std::pair<int, int>> occupied;
    for (int r = 0; r < static_cast<int>(logic.BubbleInfo().size()); ++r) {
        for (int c = 0; c < 12; ++c) {
            if (logic.GetBubble(r, c) != nullptr) {
                occupied.insert({r, c});
            }
        }
    }
    EXPECT_EQ(cellsListed(), occupied);
    EXPECT_EQ(map->bubbleCellDatas.size(), occupied.size());
    EXPECT_EQ(map->collectableBubbleNum, logic.CollectableBubbleNum());
    EXPECT_EQ(map->shootCount, 3);

    struct Write {
        const char* what;
        std::function<void()> change;
        std::function<bool()> mirrored;
    };
    const Write writes[] = {
        {"AddScore", [&] { logic.AddScore(0); }, [&] { return map->score == 0 && logic.Percent() == 0.0f; }},
        {"AddBall", [&] { logic.AddBall(2); }, [&] { return map->ballNum == logic.BallNum(); }},
        {"Combo", [&] { logic.Combo(4); }, [&] { return map->combo == 4; }},
        {"GoalNum", [&] { logic.GoalNum(logic.GoalNum() + 1); }, [&] { return map->goalNum == 1; }},
        {"UseSkillNum", [&] { logic.UseSkillNum(2); }, [&] { return map->useSkillNum == 2; }},
        {"GuideLineUsed", [&] { logic.GuideLineUsed(true); }, [&] { return map->guideLineUsed; }},
        {"FirstCharge", [&] { logic.FirstCharge(false); }, [&] { return !map->firstCharge; }},
        {"DisplayIgniteEffect", [&] { logic.DisplayIgniteEffect(true); }, [&] { return map->displayIgniteEffect; }},
        {"DisplayCannonShootEffect", [&] { logic.DisplayCannonShootEffect(true); },
         [&] { return map->displayCannonShootEffect; }},
    };
    map->score = -1;
    for (const Write& w : writes) {
        w.change();
        EXPECT_TRUE(w.mirrored()) << w.what;
    }

    // A landed shot is listed with its cell; a bubble back in the pool leaves the list.
    ASSERT_TRUE(board.Fire());
    board.AttachShot(8, 3);
    EXPECT_TRUE(cellsListed().contains({8, 3}));
    BubbleManager::Instance()->Push(logic.GetBubble(8, 3));
    EXPECT_FALSE(cellsListed().contains({8, 3}));
    EXPECT_EQ(logic.GetBubble(8, 3), nullptr);
}

TEST(BoardGrowth, PuttingABubbleBelowTheBoardAddsRowsAndReplacesWhatTheCellHeld) {
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterLevel(1));
    GameLogic& logic = board.logic();
    const int rows = static_cast<int>(logic.BubbleInfo().size());
    ASSERT_TRUE(logic.CreateBubble(rows + 2, 4));
    EXPECT_EQ(static_cast<int>(logic.BubbleInfo().size()), rows + 3);
    EXPECT_NE(logic.GetBubble(rows + 2, 4), nullptr);
    EXPECT_FALSE(logic.CreateBubble(rows + 2, 4)) << "the cell is taken";
    EXPECT_FALSE(logic.CreateBubble(1, 11)) << "odd rows have no twelfth cell";
    EXPECT_NE(logic.GetCell(1, 11), nullptr);
    EXPECT_EQ(logic.GetCell(0, 12), nullptr);

    struct Case {
        int code;
        const char* what;
    };
    for (const Case c : {Case{1001, "hidden"}, Case{2, "visible"}}) {
        Bubble* old = BubbleManager::Instance()->Get(nullptr);
        old->Init(nullptr, c.code, nullptr);
        logic.SetBubble(rows, 2, old);
        Bubble* next = BubbleManager::Instance()->Get(nullptr);
        next->Init(nullptr, 3, nullptr);
        logic.SetBubble(rows, 2, next);
        EXPECT_EQ(logic.GetBubble(rows, 2), next) << c.what;
        EXPECT_TRUE(BubbleManager::Instance()->IsIdle(old)) << c.what;
        EXPECT_FALSE(old->gameObject()->activeSelf()) << c.what;
    }
}

TEST(Determinism, ASeededLevelEnteredTwiceGivesTheSameBoardAndQueue) {
    auto play = [](std::uint64_t seed) {
        BoardHarnessOptions o;
        o.seed = seed;
        BoardHarness board(o);
        EXPECT_TRUE(board.ready() && board.EnterLevel(3));
        for (const auto& [row, col] : {std::pair{7, 2}, std::pair{7, 6}, std::pair{8, 1}, std::pair{8, 9}}) {
            EXPECT_TRUE(board.Fire());
            board.AttachShot(row, col);
            EXPECT_TRUE(board.Settle());
            EXPECT_TRUE(board.Swap());
        }
        return std::pair{board.BoardHash(), board.QueueText()};
    };
    const auto first = play(11);
    const auto second = play(11);
    EXPECT_EQ(first.first, second.first) << first.second << "\n" << second.second;
}

// One fixed play of a level: the shots of a scripted turn list, some landing off the board so that they fall
// into the buckets. Returns an FNV-1a hash over what the player is left with: the score, the board and its
// shooter queue, the board events of the play, and the level snapshot in the save.
std::uint64_t PlayHash(BoardHarness& board, int level, std::string* seen) {
    EXPECT_TRUE(board.EnterLevel(level));
    board.ClearEvents();
    for (const auto& [row, col] :
         {std::pair{7, 2}, std::pair{14, 6}, std::pair{8, 1}, std::pair{15, 3}, std::pair{8, 9}, std::pair{16, 9}}) {
        EXPECT_TRUE(board.Fire()) << "level " << level;
        board.AttachShot(row, col);
        EXPECT_TRUE(board.Settle()) << "level " << level;
    }
    std::string text =
        "score " + std::to_string(board.logic().Score()) + "\n" + board.BoardText() + "|" + board.QueueText() + "\n";
    for (const auto& [name, count] : board.Events()) {
        text += name + "=" + std::to_string(count) + " ";
    }
    // The level snapshot the board keeps in the save; the rest of the save (lives spent by each entry,
    // clocks) is the run's, not the play's.
    const auto save = nlohmann::json::parse(Save()->Serialize(), nullptr, false);
    EXPECT_TRUE(save.is_object() && save.contains("userMapData"));
    text += "\n" + (save.is_object() ? save.value("userMapData", nlohmann::json()).dump() : std::string());
    *seen = text;
    std::uint64_t h = 1469598103934665603ull;
    for (const char ch : text) {
        h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    }
    return h;
}

TEST(Determinism, ATwoLevelPlayRepeatedInOneRunMatchesItsStoredHash) {
    // Taken from the play in a fresh run; a change in board behaviour shows here.
    constexpr std::uint64_t kStored = 17185752740804240376ull;
    auto play = [](BoardHarness& board, std::string* seen) {
        std::string third;
        std::string fifth;
        const std::uint64_t a = PlayHash(board, 3, &third);
        const std::uint64_t b = PlayHash(board, 5, &fifth);
        *seen = third + "\n" + fifth;
        return a * 1099511628211ull ^ b;
    };
    std::string seen;
    {
        BoardHarness board;
        ASSERT_TRUE(board.ready());
        EXPECT_EQ(play(board, &seen), kStored) << "the first play of the run\n" << seen;
        // The board, its scroll, the pooled bubbles and the physics world now hold what the first play left.
        EXPECT_EQ(play(board, &seen), kStored) << "the same play again in the same game\n" << seen;
    }
    BoardHarness again;
    ASSERT_TRUE(again.ready());
    EXPECT_EQ(play(again, &seen), kStored) << "the same play in a new game of the same process\n" << seen;
}

TEST(BoardGrid, IsSizedForEachPlayedLevelAfresh) {
    // Played one after another in place, as the level tools do: a short board after a tall one gets the rows
    // it gets in a fresh game, not the tall one's.
    std::vector<std::vector<int>> tallRows(20, std::vector<int>{2});
    tallRows[0] = {1, 1, 1};
    const auto tall = BoardHarness::Fixture(tallRows, {1, 2, 3}, "Star", 0);
    const auto shorter = BoardHarness::Fixture({{1, 2, 3}, {2}, {3}}, {1, 2, 3}, "Star", 0);
    struct Grid {
        int rows;
        std::size_t cells;
        std::string board;
    };
    auto grid = [](const BoardHarness& board) {
        return Grid{board.logic().LvTotalRowNum(), board.logic().BubbleInfo().size(), board.BoardText()};
    };
    std::vector<Grid> fresh;
    for (const auto* level : {&tall, &shorter}) {
        BoardHarness board;
        ASSERT_TRUE(board.ready() && board.EnterBoard(*level));
        fresh.push_back(grid(board));
    }
    ASSERT_LT(fresh[1].cells, fresh[0].cells);
    BoardHarness board;
    ASSERT_TRUE(board.ready() && board.EnterBoard(tall));
    for (const auto& [level, expected] : {std::pair{&shorter, fresh[1]}, std::pair{&tall, fresh[0]}}) {
        board.logic().UseLevelData(*level);
        ASSERT_TRUE(board.Restart());
        ASSERT_TRUE(board.game().StepUntil([&] { return board.logic().ReadyBubble() != nullptr; }, 30));
        const Grid got = grid(board);
        EXPECT_EQ(got.rows, expected.rows);
        EXPECT_EQ(got.cells, expected.cells);
        EXPECT_EQ(got.board, expected.board);
    }
}

} // namespace
} // namespace Korvani::Plinthra
