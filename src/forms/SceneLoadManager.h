// Loads a scene by its scene-table key and reports the end as the framework's scene-load event with the
// caller's user data; tells whether the map's scene is the active one.
#pragma once

#include "frame/SceneSingleton.h"

#include <memory>
#include <string>

namespace Engine {
struct SceneLoadOperation;
}

namespace Korvani::Plinthra {

enum class LoadSceneMode { Single, Additive };

class SceneLoadManager : public SceneSingleton<SceneLoadManager> {
public:
    static inline const std::string _mainSceneName = "PlinthraGame";

    // The loaded scene is always activated, whatever `isActive` says. The end is LoadSceneSuccessEventArgs,
    // or LoadSceneFailureEventArgs when the scene could not be loaded, fired a frame after the load.
    void AsyncLoadScene(const std::string& sceneName, void* userdata, bool isActive,
                        LoadSceneMode mode = LoadSceneMode::Single);
    [[nodiscard]] static bool IsActiveSceneMainScene();

private:
    Engine::Routine LoadRoutine(std::string sceneName, bool isActive, LoadSceneMode mode);
    // The manager's object goes with the scene it replaces, so the completion carries its own values.
    static Engine::Routine Completion(std::shared_ptr<Engine::SceneLoadOperation> operation, std::string sceneName,
                                      void* userData, Engine::WeakRef<SceneLoadManager> sender);

    void* m_Userdata = nullptr;
};

} // namespace Korvani::Plinthra
