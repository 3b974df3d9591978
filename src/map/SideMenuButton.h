// One tab button of the map's side menu: its icon shows the tab's "on" sprite while the tab is shown.
#pragma once

#include "platform/scene/Behaviour.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class Image;
} // namespace Engine

namespace Korvani::Plinthra {

class SideMenuButton : public Engine::Behaviour {
public:
    using Callback = std::function<void(std::int32_t)>;

    // Makes "SideMenuButton" known to templates, with its "offSp", "onSp" (sprite keys) and "icon" (a node).
    static void RegisterTemplateType(const char* name);

    // A tap (press bounce, click sound) calls `callback` with `type`.
    void Init(std::int32_t type, Callback callback);
    void On();
    void Off();

    [[nodiscard]] std::int32_t BtnType() const noexcept { return type; }
    [[nodiscard]] Engine::Image* Icon() const noexcept { return icon.Get(); }

    std::string offSp;
    std::string onSp;
    Engine::WeakRef<Engine::Image> icon;

private:
    std::int32_t type = 0;
    Callback m_callback;
};

} // namespace Korvani::Plinthra
