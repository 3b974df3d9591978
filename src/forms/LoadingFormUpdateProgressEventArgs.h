// Start-up progress for the loading screen: a description, a fraction (0 to 1 expected) and user data.
#pragma once

#include "platform/framework/GameEvent.h"

#include <any>
#include <string>

namespace Korvani::Plinthra {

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
