/*
 * Holds level buttons by weak reference, so destroyed ones are skipped; AddItem gives a new button
 * the section's current state, since OnEnable may have run already.
 */
#include "map/MainElement.h"

#include "map/LevelBtn.h"
#include "platform/scene/GameObject.h"

namespace Korvani::Plinthra {

void MainElement::AddItem(LevelBtn* button) {
    if (button == nullptr) {
        return;
    }
    _items.emplace_back(button);
    button->gameObject()->SetActive(gameObject()->activeInHierarchy());
}

void MainElement::SetItemsActive(bool active) {
    for (const auto& item : _items) {
        if (LevelBtn* button = item.Get()) {
            button->gameObject()->SetActive(active);
        }
    }
}

} // namespace Korvani::Plinthra
