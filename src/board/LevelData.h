// One level file: the shots, the goal, the colours in play, the star thresholds, the skills, the board's bubble
// codes and the shooter's sequence. Made by reading the file and never written back.
#pragma once

#include "board/GameTargetType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {

class LevelData {
public:
    int Level = 0; // as written in the file; the level in play comes from the level table
    std::string GameMode;
    int BallNum = 0;
    int GoalNum = 0;
    int ColorNum = 0;
    int Star1Score = 0;
    int Star2Score = 0;
    int Star3Score = 0;
    int TotalRow = 0;
    std::vector<int> Skill;          // fire, flash, ice, wind: 1 makes the skill available
    std::vector<int> SkillChargeNum; // charge each skill needs
    std::vector<int> BubbleMap;      // 12 codes per even row, 11 per odd row, from the top
    std::vector<int> BubbleOrder;    // entry k-1: the k-th shooter bubble; 0 or missing: random colour

    // GameMode parsed anew on each read; throws std::invalid_argument for a mode that names no goal (a record
    // made by Parse never has one).
    [[nodiscard]] GameTargetType TargetType() const;

    // The file's text as a record. Every one of the thirteen keys must be there with its type (GameMode as a
    // goal name or number, text or integer), and every code of BubbleMap and BubbleOrder must be 0 or a
    // complete bubble code; other keys are ignored. On failure `error` says what is wrong.
    [[nodiscard]] static std::optional<LevelData> Parse(std::string_view text, std::string* error = nullptr);
};

} // namespace Korvani::Plinthra
