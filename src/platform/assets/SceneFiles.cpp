/*
 * Connects catalogued scene files to the engine's scene loading. Install hands Provide to the
 * World, and Provide finds the parsed scene for a name and instantiates it. LoadScene itself makes
 * no objects: it checks the scene, then passes the scene's name to the World.
 */
#include "platform/assets/SceneFiles.h"

#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace Engine {
namespace {
constexpr std::string_view kCategory = "Assets";

void Build(const SceneObjectDefinition& definition, GameObject* parent) {
    GameObject* object = GameObject::Create(definition.name, parent);
    for (const auto& component : definition.components) {
        // The result is not checked: Instantiate has made sure that the names are registered.
        ComponentRegistry::Create(*object, component);
    }
    for (const auto& child : definition.children) {
        Build(child, object);
    }
    // Deactivation comes last, once the components and the whole subtree are in place.
    if (!definition.active) {
        object->SetActive(false);
    }
}

bool Provide(const std::string& name) {
    std::string error;
    auto scene = SceneFiles::Find(name, &error);
    if (!scene) {
        // No scene and no error means that nothing has this name; that is left to the caller,
        // without a log line.
        if (!error.empty()) {
            Log::Error(kCategory, "scene '" + name + "' failed to load: " + error);
        }
        return false;
    }
    if (!SceneFiles::Instantiate(scene->definition(), &error)) {
        Log::Error(kCategory, "scene '" + name + "' failed to load: " + error);
        return false;
    }
    return true;
}
} // namespace

void SceneFiles::Install() {
    World::SetSceneProvider(Provide);
}

std::shared_ptr<SceneAsset> SceneFiles::Find(std::string_view keyOrName, std::string* error) {
    AssetCatalogue& catalogue = Assets::Catalogue();
    if (auto entry = catalogue.Find(keyOrName)) {
        if (entry->kind != AssetKind::Scene) {
            *error = "the asset is a " + std::string(AssetKindName(entry->kind)) + ", not a scene";
            return nullptr;
        }
        AssetLoadResult result = Assets::Load(keyOrName);
        if (!result.asset) {
            *error = result.error;
            return nullptr;
        }
        return std::dynamic_pointer_cast<SceneAsset>(result.asset);
    }
    // Not a key, so compare scene names. This loads the scene files one after another until one
    // matches, and the asset cache answers for those already loaded. A file that fails to load is
    // logged by Assets::Load and skipped.
    for (const auto& entry : catalogue.Entries(AssetKind::Scene)) {
        auto scene = std::dynamic_pointer_cast<SceneAsset>(Assets::Load(entry.key).asset);
        if (scene && scene->definition().name == keyOrName) {
            return scene;
        }
    }
    return nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneFiles::LoadScene(std::string_view key) {
    std::string error;
    std::shared_ptr<SceneAsset> scene;
    if (Assets::Catalogue().Find(key)) {
        scene = Find(key, &error);
    } else if (!Assets::Catalogue().Resolve(key).empty()) {
        error = "the asset folder has no such scene file";
    } else {
        return World::Get().LoadScene(std::string(key));
    }
    if (scene) {
        if (std::string unknown = scene->definition().FirstUnknownComponent(); !unknown.empty()) {
            error = "no component type is registered as '" + unknown + "'";
            scene.reset();
        }
    }
    if (!scene) {
        Log::Error(kCategory, "scene '" + std::string(key) + "' failed to load: " + error);
        // This operation never reaches the World, so it has to be marked done here for a caller
        // that waits on it.
        auto failed = std::make_shared<SceneLoadOperation>();
        failed->sceneName = std::string(key);
        failed->isDone = true;
        failed->succeeded = false;
        return failed;
    }
    // The World gets the scene's name, not the key: a key "levels/one" whose file has the name
    // "First" is requested as First, which Find can match by name.
    return World::Get().LoadScene(scene->definition().name);
}

bool SceneFiles::Instantiate(const SceneDefinition& scene, std::string* error) {
    // The whole tree is checked before anything is built, since Build has no way to undo a
    // half-made scene.
    if (std::string unknown = scene.FirstUnknownComponent(); !unknown.empty()) {
        *error = "no component type is registered as '" + unknown + "'";
        return false;
    }
    for (const auto& root : scene.roots) {
        Build(root, nullptr);
    }
    return true;
}

} // namespace Engine
