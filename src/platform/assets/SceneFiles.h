// Scene files as catalogue entries: the engine asks here for every scene that has no builder, and scene
// loads by key check the scene before the current one is replaced.
#pragma once

#include "platform/assets/SceneFile.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

struct SceneLoadOperation;

class SceneFiles {
public:
    // Makes the engine build scenes without a builder from their files.
    static void Install();

    // Requests a single-mode load of the scene under `key` (a short name or an "Assets/" path). A catalogued
    // scene that cannot be read, or lists a component type nobody registered, fails at once: the operation
    // comes back done and failed, the current scene stays, and the reason is logged with the scene's key.
    // The same for a key under a catalogue folder whose file is missing. Keys no entry or folder covers go
    // to the engine as they are (scenes built in code).
    static std::shared_ptr<SceneLoadOperation> LoadScene(std::string_view key);

    // The scene file under a key, or the one whose scene has that name; null when there is none.
    [[nodiscard]] static std::shared_ptr<SceneAsset> Find(std::string_view keyOrName, std::string* error);

    // Makes the scene's objects in the active scene; false (nothing made) when a component type is unknown.
    static bool Instantiate(const SceneDefinition& scene, std::string* error);
};

} // namespace Engine
