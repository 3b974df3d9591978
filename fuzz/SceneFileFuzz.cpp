// The scene file reader: the bytes as a scene file, and the look-up of its component types.
#include "FuzzSupport.h"

#include "platform/assets/SceneFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    std::string error;
    const auto scene = Engine::SceneDefinition::Parse(Plinthra::Fuzz::Text(data, size), &error);
    Check(scene.has_value() || !error.empty(), "a refused scene file says why");
    if (scene) {
        (void)scene->FirstUnknownComponent();
    }
    return 0;
}
