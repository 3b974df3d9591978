// The game's balance sheet: bubble code ranges, board geometry, scores, lives, timers, the levels at which
// features start, ad rules and the level-file path. Times in seconds, prices in diamonds.
#pragma once

// Fixes the game's tuning values at compile time. There is no instance and no state, so a change
// takes effect only once the code that uses the value is rebuilt. Bubble kinds share one number
// line: codes 1 to 1300 form thirteen adjoining blocks of 100, and codes 5001 to 5010 each stand
// for a single kind. The remaining values are plain limits, prices, scores and durations that
// other code compares with or adds up.
class Config {
public:
    // The start levels in this class are independent thresholds: 7 for AdStartLevel, 15 here, 18
    // for VIDEO_AD_START_LEVEL and 30 for SUPER_STREAK_START_LEVEL. Moving one leaves the others
    // where they are.
    static constexpr int LOTTERY_START_LEVEL = 15;
    static constexpr int REWARD_BOOSTER_VIDEO_DAILY_CAP = 15;

    // MAX_ROW and GAME_MAX_ROW are separate limits, 100 and 12, so one must not stand in for the
    // other.
    static constexpr int MAX_ROW = 100;
    static constexpr int GAME_MAX_COL = 12;
    static constexpr int GAME_MAX_ROW = 12;
    static constexpr int BubbleRowOffset = 6;
    static constexpr float BubbleMoveBackSpeed = 360.0f;

    // Compared with a code's offset within its colour range plus 1.
    static constexpr int BUBBLE_RANDOM_FLAG = 9;
    // Both ends of a block belong to it, and the next block starts one higher, so a range test
    // needs >= START and <= END. Code 305 lies in the VARY block at offset 305 - 301 = 4. Blocks
    // must not overlap, or one code would match two kinds.
    static constexpr int STANDARD_BUBBLE_START = 1;
    static constexpr int STANDARD_BUBBLE_END = 100;
    static constexpr int ANIMAL_BUBBLE_START = 101;
    static constexpr int ANIMAL_BUBBLE_END = 200;
    static constexpr int ICE_BUBBLE_START = 201;
    static constexpr int ICE_BUBBLE_END = 300;
    static constexpr int VARY_BUBBLE_START = 301;
    static constexpr int VARY_BUBBLE_END = 400;
    static constexpr int ADD_BUBBLE_START = 401;
    static constexpr int ADD_BUBBLE_END = 500;
    static constexpr int DEC_BUBBLE_START = 501;
    static constexpr int DEC_BUBBLE_END = 600;
    static constexpr int CHARGE_SKILL_BUBBLE_START = 601;
    static constexpr int CHARGE_SKILL_BUBBLE_END = 700;
    static constexpr int SKILL_BUBBLE_START = 701;
    static constexpr int SKILL_BUBBLE_END = 800;
    static constexpr int MASK_ON_BUBBLE_START = 801;
    static constexpr int MASK_ON_BUBBLE_END = 900;
    static constexpr int MASK_OFF_BUBBLE_START = 901;
    static constexpr int MASK_OFF_BUBBLE_END = 1000;
    static constexpr int HIDE_BUBBLE_ON_START = 1001;
    static constexpr int HIDE_BUBBLE_ON_END = 1100;
    static constexpr int HIDE_BUBBLE_OFF_START = 1101;
    static constexpr int HIDE_BUBBLE_OFF_END = 1200;
    static constexpr int COLOR_CLOUD_BUBBLE_START = 1201;
    static constexpr int COLOR_CLOUD_BUBBLE_END = 1300;
    // These codes have no block around them and are matched by equality. They sit well above 1300,
    // which leaves 1301 to 5000 free of codes defined here.
    static constexpr int IRON_BUBBLE = 5001;
    static constexpr int CRYSTAL_BUBBLE = 5002;
    static constexpr int THORN_BUBBLE = 5003;
    static constexpr int DEATH_BUBBLE = 5004;
    static constexpr int CLOUD_BUBBLE = 5005;
    static constexpr int EMPTY_SKILL_BUBBLE = 5006;
    static constexpr int GIFT_BUBBLE = 5007;
    static constexpr int SMOKE_BUBBLE = 5008;
    static constexpr int SWITCH_BUBBLE = 5009;
    static constexpr int CANNON_BUBBLE = 5010;

    static constexpr float WaitBubble1Scale = 0.92f;
    static constexpr float WaitBubble2Scale = 0.75f;
    static constexpr int GuidelinePointNum = 50;
    static constexpr float GUIDE_LINE_POINT_SHOOT_SPEED = 1.5f;
    static constexpr float GUIDE_LINE_GAP = 60.0f;
    static constexpr float BUBBLE_REMOVE_DELAY_BASE = 0.032f;
    static constexpr float CHAIN_REMOVE_DELAY_BASE = 0.1f;

    static constexpr int AnimalBubbleScore = 500;
    static constexpr int LockBubbleScore = 100;
    static constexpr int ChainBubbleScore = 100;
    static constexpr int IceBubbleScore = 30;
    static constexpr int DecBubbleScore = 20;
    static constexpr int AddBubbleScore = 20;
    static constexpr int StandardBubbleScore = 10;
    static constexpr int VaryBubbleScore = 30;
    static constexpr int SkillRemoveScore = 250;
    static constexpr int StarBubbleScore = 500;
    static constexpr int CrystalBubbleScore = 30;
    static constexpr int CloudBubbleScore = 50;
    static constexpr int GiftBubbleScore = 30;
    static constexpr int SmokeBubbleScore = 30;
    static constexpr int MaskBubbleScore = 50;
    static constexpr int HideBubbleScore = 50;

    // Push of a bubble near a hit, in interface units divided by its ring number.
    static constexpr int MOVE_DISTANCE_PLUS = 14;
    static constexpr int BUBBLE_COLOR = 5;
    static constexpr int PURCHASE_CONTINUE_PRICE = 12;
    static constexpr int VIDEO_AD_START_LEVEL = 18;
    static constexpr int SUPER_STREAK_START_LEVEL = 30;
    // 172800 seconds is 48 hours.
    static constexpr int SUPER_STREAK_TM = 172800;

    static constexpr int LifeTotal = 5;
    // 1800 seconds is 30 minutes. This is a float while the cooldowns below are ints, so dividing
    // it keeps the fraction where dividing them by an int drops it.
    static constexpr float LIFE_RECOVER_TM = 1800.0f;
    static constexpr int BUY_ONE_LIFE_PRICE = 2;
    static constexpr int LIFEUSEUP_REWARD_VIDEO_AD_CDTM = 1800;
    static constexpr int LOTTERY_REWARD_VIDEO_AD_CDTM = 600;
    static constexpr int LOTTERY_DAILY_CAP = 5;

    static constexpr int AdStartLevel = 7;
    static constexpr int AdInterval = 120;
    static constexpr int GameWinInterstitialProbability2 = 100;
    static constexpr int GameWinInterstitialProbability3 = 100;
    static constexpr int GameFailInterstitialProbability = 100;

    // "{0}" is the level number.
    static constexpr const char* LEVEL_FILE_PATH = "Assets/Plinthra/LevelConfig/Level_{0}.json";
};
