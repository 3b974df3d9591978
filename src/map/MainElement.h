// A section of the map: the level buttons placed in it follow its visibility, though they sit elsewhere.
#pragma once

#include "platform/scene/Behaviour.h"

#include <vector>

namespace Korvani::Plinthra {

class LevelBtn;

class MainElement : public Engine::Behaviour {
public:
    void AddItem(LevelBtn* button);
    [[nodiscard]] const std::vector<Engine::WeakRef<LevelBtn>>& Items() const noexcept { return _items; }

    void OnEnable() override { SetItemsActive(true); }
    void OnDisable() override { SetItemsActive(false); }

private:
    void SetItemsActive(bool active);
    std::vector<Engine::WeakRef<LevelBtn>> _items;
};

} // namespace Korvani::Plinthra
