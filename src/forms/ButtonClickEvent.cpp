/*
 * Adds its click sound once, at Awake; the listener captures nothing, so it does not depend on
 * this component staying alive.
 */
#include "forms/ButtonClickEvent.h"

#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"

namespace Korvani::Plinthra {

void ButtonClickEvent::Awake() {
    Engine::Button* b = GetComponent<Engine::Button>();
    button = b;
    if (b != nullptr) {
        b->AddListener([] { SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::ButtonClick); });
    }
}

} // namespace Korvani::Plinthra
