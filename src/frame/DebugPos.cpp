/*
 * Writes one line for each listed object whose reference still resolves when Start runs, as id, x
 * and y joined by underscores.
 */
#include "frame/DebugPos.h"

#include "frame/DebugUtils.h"
#include "platform/scene/GameObject.h"

namespace Korvani::Plinthra {

void DebugPos::Start() {
    for (const auto& item : items) {
        if (const Engine::GameObject* o = item.Get()) {
            // The casts below cut toward zero: 12.9 logs as 12 and -0.5 as 0.
            const Engine::Vec3 p = o->transform().localPosition;
            DebugUtils::Log(DebugType::Other, std::to_string(id) + "_" + std::to_string(static_cast<int>(p.x)) + "_" +
                                                  std::to_string(static_cast<int>(p.y)));
        }
    }
}

} // namespace Korvani::Plinthra
