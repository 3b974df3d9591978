// The state of the play in progress: written by the board and the level screens when a level is entered,
// read until the player is back on the map. Nothing stores it.
#pragma once

#include "frame/GameEndType.h"
#include "frame/GameType.h"

#include <vector>

class Global {
public:
    static inline ::GameType GameType = ::GameType::None;
    static inline GameEndType GameStatus = GameEndType::None;
    static inline int Level = 0;
    static inline std::vector<int> StartBooster;
    static inline bool GetVideoRewardBooster = false;
    static inline bool IsRetry = false;
    static inline bool SelectStartBooster = false;
    static inline int LastStreak = 0;
    static inline int MyEnterRanking = 0;
    // Cleared before the game hands the screen to another app; the ad rules read and reset it on return.
    static inline bool ResumeFromDesktop = true;
};
