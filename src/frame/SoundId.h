// The sound ids: rows of the UI-sound table (interface and board sounds) and of the music table.
#pragma once

#include <array>

namespace Korvani::Plinthra {

enum class UISoundId : int {
    ButtonClick = 1,
    Shoot = 2,
    CloudRemove = 3,
    BubblePop = 4,
    IceBreak = 5,
    SkillFull = 6,
    SkillsEmptied = 7,
    AnimalRescued = 8,
    ScorePopup = 9,
    MatchBonus = 10,
    StarCollect = 11,
    ProgressStar1 = 12,
    ProgressStar2 = 13,
    ProgressStar3 = 14,
    BonusShotsFly = 15,
    BonusShotBurst = 16,
    LevelFail = 17,
    LevelWin = 18,
    WinStar1 = 19,
    WinStar2 = 20,
    WinStar3 = 21,
    SwapBubble = 22,
    SkillBubbleReady = 23,
    SkillTeachGo = 24,
    SkillFire = 25,
    SkillWind = 26,
    SkillIce = 27,
    SkillFlash = 28,
    ShotMiss = 29,
    ColorBallReady = 30,
    ColorBallHit = 31,
    ColorBallBurst = 32,
    PurchaseSuccess = 33,
    CrystalChange = 34,
    DragonEggLand = 35,
    DragonEggBlast = 36,
    VaryChange = 37,
    ChainBreak = 38,
    ShotsMinus = 39,
    ShotsPlus = 40,
    DeathBubble = 41,
    GiftOpen = 42,
    SmokeSwitch = 43,
    SwitchTurn = 44,
    IgniteFuse = 45,
    CannonShoot = 46,
    HideSwitch = 47,
    BoosterFly = 48,
    LevelUnlock = 49,
    BonusShotsStart = 50,
    LevelComplete = 51,
    BoosterUnlockShow = 52,
};

enum class MusicId : int {
    Map = 1,
    Story = 2,
    Level = 3,
};

// Every sound id that the game plays; each must have its row in its table.
inline constexpr auto kAllUISoundIds = [] {
    std::array<UISoundId, 52> all{};
    for (int i = 0; i < 52; ++i) {
        all[static_cast<std::size_t>(i)] = static_cast<UISoundId>(i + 1);
    }
    return all;
}();

inline constexpr std::array kAllMusicIds = {MusicId::Map, MusicId::Story, MusicId::Level};

} // namespace Korvani::Plinthra
