// The developer panel's manager on the start scene: whether the panel is open, which the save upload, the
// analytics handlers and the level screen read.
#pragma once

#include "platform/scene/Behaviour.h"

class GMConfigManager : public Engine::Behaviour {
public:
    // The one manager, set when its object is created.
    static inline GMConfigManager* instance = nullptr;

    [[nodiscard]] bool IsGmOpen() const noexcept { return isGmOpen; }
    // The panel reports here when it is enabled and disabled.
    void SetGmOpen(bool open) noexcept { isGmOpen = open; }
    // True while a manager exists and its panel is open.
    [[nodiscard]] static bool IsOpen() noexcept { return instance != nullptr && instance->isGmOpen; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool isGmOpen = false;
};
