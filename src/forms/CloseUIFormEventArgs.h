// Asks the open form with this asset name to close its own way (the back key, the tap-outside button, code).
#pragma once

#include "platform/framework/GameEvent.h"

#include <string>

namespace Korvani::Plinthra {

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

} // namespace Korvani::Plinthra
