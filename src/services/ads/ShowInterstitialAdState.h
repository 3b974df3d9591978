// Gives the ad manager its chance to show an interstitial after a level and ends when it is done.
#pragma once

#include "forms/UIFormState.h"

namespace Korvani::Plinthra {

class ShowInterstitialAdState : public UIFormState {
public:
    void Enter(const std::any& userData) override;
    void Exit() override;
};

} // namespace Korvani::Plinthra
