// The form layer's events: a form asked to close, and the start-up progress the loading screen shows.
#pragma once

#include "platform/framework/GameEvent.h"

#include <any>
#include <string>

namespace Korvani::Plinthra {

// Asks the open form with this asset name to close its own way (the back key, the tap-outside button, code).
class CloseUIFormEventArgs : public Framework::GameEventArgsOf<CloseUIFormEventArgs> {
public:
    std::string UIFormAssetName;

    // The name stays for reuse; every firer sets it anew.
    void Clear() override {}

    static CloseUIFormEventArgs* Create(std::string assetName) {
        CloseUIFormEventArgs* e = Acquire();
        e->UIFormAssetName = std::move(assetName);
        return e;
    }
};

// Start-up progress for the loading screen: a description, a fraction (0 to 1 expected) and user data.
class LoadingFormUpdateProgressEventArgs : public Framework::GameEventArgsOf<LoadingFormUpdateProgressEventArgs> {
public:
    std::string Description;
    float Progress = 0;
    std::any UserData;

    // A pooled event filled for firing; logs the progress.
    static LoadingFormUpdateProgressEventArgs* Fill(std::string description, float progress, std::any userData = {});

    void Clear() override {
        Description.clear();
        Progress = 0;
        UserData.reset();
    }
};

} // namespace Korvani::Plinthra
