/*
 * Starts the asset system's initialisation from a scene component's Awake.
 */
#include "forms/AddressableConfig.h"

#include "platform/assets/Assets.h"

namespace Korvani::Plinthra {

void AddressableConfig::Awake() {
    Engine::Assets::Initialize();
}

} // namespace Korvani::Plinthra
