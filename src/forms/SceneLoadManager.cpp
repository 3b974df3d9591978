/*
 * Starts a scene load and tells the framework how it ended. AsyncLoadScene keeps the user data in
 * the manager and starts LoadRoutine, which begins the load and hands the operation to Completion.
 * That static routine waits frame by frame until the operation is done, then fires the success or
 * the failure event.
 */
#include "forms/SceneLoadManager.h"

#include "frame/DebugUtils.h"
#include "platform/assets/SceneFiles.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/SceneLoadEvents.h"
#include "platform/scene/World.h"

namespace Korvani::Plinthra {
namespace {
constexpr std::string_view kCategory = "Scene";

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
} // namespace

void SceneLoadManager::AsyncLoadScene(const std::string& sceneName, void* userdata, bool isActive, LoadSceneMode mode) {
    DebugUtils::Info(kCategory, "AsyncLoadScene " + sceneName + " " + TrueFalse(isActive));
    m_Userdata = userdata;
    StartRoutine(LoadRoutine(sceneName, isActive, mode));
}

Engine::Routine SceneLoadManager::LoadRoutine(std::string sceneName, bool isActive, LoadSceneMode mode) {
    DebugUtils::Info(kCategory, "LoadSceneMode " + sceneName + " " +
                                    (mode == LoadSceneMode::Single ? "Single" : "Additive") + " isActive " +
                                    TrueFalse(isActive));
    // The engine has single-mode loads only; every caller asks for single mode.
    auto operation = Engine::SceneFiles::LoadScene(sceneName);
    // Started through Engine::Routines, not on this object, with all it needs passed in; the
    // manager itself goes in only as a weak reference.
    Engine::Routines::Start(Completion(std::move(operation), std::move(sceneName), m_Userdata, this));
    co_return;
}

Engine::Routine SceneLoadManager::Completion(std::shared_ptr<Engine::SceneLoadOperation> operation,
                                             std::string sceneName, void* userData,
                                             Engine::WeakRef<SceneLoadManager> sender) {
    // The shared pointer keeps the operation alive across the frames spent waiting.
    while (!operation->isDone) {
        co_await Engine::NextFrame{};
    }
    DebugUtils::Info(kCategory, "LoadSceneAsync complete");
    Framework::EventComponent* events = Framework::Events();
    if (operation->succeeded) {
        // Without an event component the end shows in the log only.
        if (events == nullptr) {
            co_return;
        }
        auto* e = Framework::LoadSceneSuccessEventArgs::Acquire();
        e->SceneAssetName = sceneName;
        // The load time is not measured, so listeners get 0 here.
        e->Duration = 0;
        e->UserData = userData;
        // The manager may have gone with the old scene, so a listener must be ready for a null
        // sender.
        events->Fire(sender.Get(), e);
    } else {
        DebugUtils::Error(kCategory, "the scene " + sceneName + " could not be loaded");
        if (events == nullptr) {
            co_return;
        }
        auto* e = Framework::LoadSceneFailureEventArgs::Acquire();
        e->SceneAssetName = sceneName;
        e->ErrorMessage = "the scene " + sceneName + " could not be loaded";
        e->UserData = userData;
        events->Fire(sender.Get(), e);
    }
}

bool SceneLoadManager::IsActiveSceneMainScene() {
    return Engine::World::Get().activeSceneName() == _mainSceneName;
}

} // namespace Korvani::Plinthra
