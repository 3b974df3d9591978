// The framework's resource-manager interface, which the game implements, and the handler slot of the base
// component: in editor-resource mode every asset, scene and binary request of the framework's components
// goes to the handler registered there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Asset;
}

namespace Framework {

class BaseComponent;

enum class LoadResourceStatus {
    Success = 0,
    NotExist = 1,
    NotReady = 2,
    DependencyAssetError = 3,
    TypeError = 4,
    AssetError = 5
};

enum class HasAssetResult {
    NotExist = 0,
    NotReady = 1,
    AssetOnDisk = 2,
    AssetOnFileSystem = 3,
    BinaryOnDisk = 4,
    BinaryOnFileSystem = 5
};

struct LoadAssetCallbacks {
    std::function<void(const std::string& assetName, std::shared_ptr<Engine::Asset> asset, float duration,
                       void* userData)>
        success;
    std::function<void(const std::string& assetName, LoadResourceStatus status, const std::string& errorMessage,
                       void* userData)>
        failure;
};

struct LoadSceneCallbacks {
    std::function<void(const std::string& sceneAssetName, float duration, void* userData)> success;
    std::function<void(const std::string& sceneAssetName, LoadResourceStatus status, const std::string& errorMessage,
                       void* userData)>
        failure;
    std::function<void(const std::string& sceneAssetName, float progress, void* userData)> update;
};

struct UnloadSceneCallbacks {
    std::function<void(const std::string& sceneAssetName, void* userData)> success;
    std::function<void(const std::string& sceneAssetName, void* userData)> failure;
};

struct LoadBinaryCallbacks {
    std::function<void(const std::string& binaryAssetName, const std::vector<std::uint8_t>& bytes, float duration,
                       void* userData)>
        success;
    std::function<void(const std::string& binaryAssetName, LoadResourceStatus status, const std::string& errorMessage,
                       void* userData)>
        failure;
};

// What the framework's components ask of a resource manager. A null callback set means "do nothing".
class IResourceManager {
public:
    virtual ~IResourceManager() = default;

    [[nodiscard]] virtual const std::string& ReadOnlyPath() const = 0;
    [[nodiscard]] virtual const std::string& ReadWritePath() const = 0;
    virtual void SetReadOnlyPath(const std::string& path) = 0;
    virtual void SetReadWritePath(const std::string& path) = 0;
    [[nodiscard]] virtual int ResourceMode() const = 0;
    [[nodiscard]] virtual const std::string* CurrentVariant() const = 0;
    [[nodiscard]] virtual int LoadWaitingAssetCount() const = 0;

    [[nodiscard]] virtual HasAssetResult HasAsset(const std::string& assetName) const = 0;
    virtual void LoadAsset(const std::string& assetName, const std::string* assetType, int priority,
                           std::shared_ptr<const LoadAssetCallbacks> callbacks, void* userData) = 0;
    virtual void UnloadAsset(const std::shared_ptr<Engine::Asset>& asset) = 0;

    virtual void LoadScene(const std::string& sceneAssetName, int priority,
                           std::shared_ptr<const LoadSceneCallbacks> callbacks, void* userData) = 0;
    virtual void UnloadScene(const std::string& sceneAssetName, std::shared_ptr<const UnloadSceneCallbacks> callbacks,
                             void* userData) = 0;

    [[nodiscard]] virtual std::string GetBinaryPath(const std::string& binaryAssetName) const = 0;
    [[nodiscard]] virtual int GetBinaryLength(const std::string& binaryAssetName) const = 0;
    virtual void LoadBinary(const std::string& binaryAssetName, std::shared_ptr<const LoadBinaryCallbacks> callbacks,
                            void* userData) = 0;
};

class EditorResource {
public:
    // Registers `helper` as the handler of `base`; null unregisters.
    static void SetHelper(BaseComponent* base, IResourceManager* helper);
    // The handler of the live base component while it is in editor-resource mode, else null.
    [[nodiscard]] static IResourceManager* Helper();
};

} // namespace Framework
