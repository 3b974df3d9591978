// The numbered popup states; each value's name is its state class's name.
#pragma once

#include <string_view>

namespace Korvani::Plinthra {

enum class UIFormStateType : int {
    None = 0,
    BoosterUnlockFormState = 1,
    BackToMainState = 2,
    TargetFormState = 3,
    InitMoveBubblesUpState = 4,
    GraphTeachFormState = 5,
    ProcessStartBoostersState = 6,
    WatchVideoFormState = 7,
    TextTeachFormState = 8,
    HavingFunFormState = 9,
    MainLockNodeState = 10,
    MainRefreshUserPosState = 11,
    SuperStreakStartFormState = 12,
    SuperStreakFormState = 13,
    GameRetryFormState = 14,
    LotteryFormState = 15,
    EnterFormState = 16,
    MainRefreshAchievementState = 18,
    ConnectFacebookFormState = 23,
    ShowInterstitialAdState = 24,
};

// The value's name; empty for a value the table lacks.
[[nodiscard]] std::string_view UIFormStateTypeName(UIFormStateType type) noexcept;

} // namespace Korvani::Plinthra
