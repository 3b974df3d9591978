// The snapshot of the level in progress, kept inside the player save: the board's counters and flags as
// they change, and the cells that hold bubbles in the order they were placed.
#pragma once

#include "playerdata/BubbleCellData.h"

#include <memory>
#include <vector>

namespace Korvani::Plinthra {

struct UserMapData {
    float bubbleContentPositionY = 0.0f;
    int ballNum = 0;
    int collectableBubbleNum = 0;
    int goalNum = 0;
    int shootCount = 0;
    bool moveLeft10Displayed = false;
    bool moveLeft5Displayed = false;
    int score = 0;
    int combo = 0;
    bool guideLineUsed = false;
    bool displayIgniteEffect = false;
    bool displayCannonShootEffect = false;
    bool firstCharge = false;
    int useSkillNum = 0;
    // Each bubble owns its record and takes it out of the list by identity when it leaves its cell.
    std::vector<std::shared_ptr<BubbleCellData>> bubbleCellDatas;

    // The state at a level's end; the content position is kept.
    void Reset();
};

} // namespace Korvani::Plinthra
