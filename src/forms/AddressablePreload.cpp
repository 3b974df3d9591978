#include "forms/AddressablePreload.h"

namespace Korvani::Plinthra {

void AddressablePreload::OnCreated() {
    SceneSingleton<AddressablePreload>::OnCreated();
    // A second instance has just destroyed its own object; only the registered one survives scene loads.
    if (!gameObject()->isDestroying()) {
        gameObject()->DontDestroyOnLoad();
    }
}

} // namespace Korvani::Plinthra
