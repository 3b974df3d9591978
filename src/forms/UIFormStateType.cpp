/*
 * Turns a popup state type into its text. The popup queue starts its duplicate keys with this text
 * and prints it in its log when a type has no factory, so each text must stay distinct from the
 * others.
 */
#include "forms/UIFormStateType.h"

namespace Korvani::Plinthra {

std::string_view UIFormStateTypeName(UIFormStateType type) noexcept {
    // With no default case, compilers that check enum switches can warn when a new enumerator is
    // not handled here.
    switch (type) {
    case UIFormStateType::None:
        // The views point at string literals, which live as long as the program, so callers may
        // keep them.
        return "None";
    case UIFormStateType::BoosterUnlockFormState:
        return "BoosterUnlockFormState";
    case UIFormStateType::BackToMainState:
        return "BackToMainState";
    case UIFormStateType::TargetFormState:
        return "TargetFormState";
    case UIFormStateType::InitMoveBubblesUpState:
        return "InitMoveBubblesUpState";
    case UIFormStateType::GraphTeachFormState:
        return "GraphTeachFormState";
    case UIFormStateType::ProcessStartBoostersState:
        return "ProcessStartBoostersState";
    case UIFormStateType::WatchVideoFormState:
        return "WatchVideoFormState";
    case UIFormStateType::TextTeachFormState:
        return "TextTeachFormState";
    case UIFormStateType::HavingFunFormState:
        return "HavingFunFormState";
    case UIFormStateType::MainLockNodeState:
        return "MainLockNodeState";
    case UIFormStateType::MainRefreshUserPosState:
        return "MainRefreshUserPosState";
    case UIFormStateType::SuperStreakStartFormState:
        return "SuperStreakStartFormState";
    case UIFormStateType::SuperStreakFormState:
        return "SuperStreakFormState";
    case UIFormStateType::GameRetryFormState:
        return "GameRetryFormState";
    case UIFormStateType::LotteryFormState:
        return "LotteryFormState";
    case UIFormStateType::EnterFormState:
        return "EnterFormState";
    case UIFormStateType::MainRefreshAchievementState:
        return "MainRefreshAchievementState";
    case UIFormStateType::ConnectFacebookFormState:
        return "ConnectFacebookFormState";
    case UIFormStateType::ShowInterstitialAdState:
        return "ShowInterstitialAdState";
    }
    // Reached by numbers without an enumerator, such as 17 cast to the enum; PushState tests for
    // the empty result and then logs the number alone.
    return {};
}

} // namespace Korvani::Plinthra
