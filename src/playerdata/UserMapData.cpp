/*
 * Puts the level snapshot back to its starting values.
 */
#include "playerdata/UserMapData.h"

namespace Korvani::Plinthra {

void UserMapData::Reset() {
    ballNum = 0;
    collectableBubbleNum = 0;
    goalNum = 0;
    // One here, though a newly built record holds 0; firstCharge differs likewise, true against
    // false.
    shootCount = 1;
    moveLeft10Displayed = false;
    moveLeft5Displayed = false;
    score = 0;
    combo = 0;
    guideLineUsed = false;
    displayIgniteEffect = false;
    displayCannonShootEffect = false;
    firstCharge = true;
    useSkillNum = 0;
    bubbleCellDatas.clear();
}

} // namespace Korvani::Plinthra
