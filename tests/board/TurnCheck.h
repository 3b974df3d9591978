// The checks every settled turn of the board must pass: the score and the combo, exactly the board events
// that were delivered, and the save's level snapshot mirroring the board (or cleared once the level ended).
#pragma once

#include "board/GameLogic.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserMapData.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Plinthra::Test {

struct TurnExpectation {
    // The score after the turn; several values when a bucket of the falling bubbles decides it.
    std::vector<int> scores;
    int combo = 0;
    // Every board event delivered since the shot, by short name; an event not listed must not have come.
    std::map<std::string, int> events;
};

inline std::string EventsText(const std::map<std::string, int>& events) {
    std::string text;
    for (const auto& [name, count] : events) {
        text += name + "=" + std::to_string(count) + " ";
    }
    return text;
}

inline void ExpectTurn(BoardHarness& board, const TurnExpectation& expected) {
    using namespace Korvani::Plinthra;
    board.game().Step(2); // events arrive one update after they are fired
    const GameLogic& logic = board.logic();
    const std::set<int> scores(expected.scores.begin(), expected.scores.end());
    EXPECT_TRUE(scores.contains(logic.Score())) << "score " << logic.Score();
    EXPECT_EQ(logic.Combo(), expected.combo);
    std::map<std::string, int> events = board.Events();
    std::map<std::string, int> wanted = expected.events;
    std::erase_if(events, [](const auto& e) { return e.second == 0; });
    std::erase_if(wanted, [](const auto& e) { return e.second == 0; });
    EXPECT_EQ(EventsText(events), EventsText(wanted));

    const auto save = UserDataManager::Instance()->GetUserData();
    const UserMapData& snapshot = *save->UserMapData();
    std::set<std::pair<int, int>> saved;
    for (const auto& cell : snapshot.bubbleCellDatas) {
        EXPECT_TRUE(saved.emplace(cell->row, cell->col).second) << "a cell saved twice";
    }
    if (logic.LevelComplete()) {
        EXPECT_TRUE(saved.empty()) << "the snapshot is cleared when the level ends";
        return;
    }
    EXPECT_EQ(snapshot.score, logic.Score());
    EXPECT_EQ(snapshot.combo, logic.Combo());
    EXPECT_EQ(snapshot.ballNum, logic.BallNum());
    EXPECT_EQ(snapshot.goalNum, logic.GoalNum());
    if (logic.GameFail()) {
        return; // the cells left the snapshot at the loss; a continue does not write them back
    }
    std::set<std::pair<int, int>> onBoard;
    for (int r = 0; r < static_cast<int>(logic.BubbleInfo().size()); ++r) {
        for (int c = 0; c < GameLogic::GetColNum(r); ++c) {
            if (logic.GetBubble(r, c) != nullptr) {
                onBoard.emplace(r, c);
            }
        }
    }
    EXPECT_EQ(saved, onBoard) << "the snapshot holds exactly the cells on the board";
}

} // namespace Plinthra::Test
