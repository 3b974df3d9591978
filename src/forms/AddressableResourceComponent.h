// The game's resource manager for the framework: registered on the framework's base object, it serves the
// framework's asset requests with the blocking load by key, a fixed number per frame in request order,
// and its scene and binary requests from the asset folder.
#pragma once

#include "platform/framework/ResourceManager.h"
#include "platform/scene/Behaviour.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
// A forward declaration is enough for the shared pointers below; code that reads or creates the
// operation needs its full definition.
struct SceneLoadOperation;
}

namespace Korvani::Plinthra {

class AddressableResourceComponent : public Engine::Behaviour, public Framework::IResourceManager {
public:
    // Counts the six letters alone, without a slash: in "Assets/a.txt" index 6 is the slash.
    static constexpr int AssetsStringLength = 6; // "Assets"

    // One waiting asset request. It holds its own copies of the name and type, so the caller's
    // strings need not outlive the call; an empty type stands for the null pointer LoadAsset
    // accepts. The shared pointer keeps the callbacks alive while the request waits, but
    // m_UserData is a bare pointer that nothing here frees, so its owner must keep it valid.
    struct LoadAssetInfo {
        std::string m_AssetName;
        std::optional<std::string> m_AssetType;
        int m_Priority = 0;
        // Seconds. The default of -1 lies below any real delay, so it can be told from a delay of
        // 0.
        float m_DelaySeconds = -1;
        std::shared_ptr<const Framework::LoadAssetCallbacks> m_LoadAssetCallbacks;
        void* m_UserData = nullptr;
    };
    // A scene load paired with its operation; the shared pointer keeps the operation alive for as
    // long as the entry exists.
    struct LoadSceneInfo {
        std::shared_ptr<Engine::SceneLoadOperation> m_AsyncOperation;
        std::string m_SceneAssetName;
        int m_Priority = 0;
        std::shared_ptr<const Framework::LoadSceneCallbacks> m_LoadSceneCallbacks;
        void* m_UserData = nullptr;
    };
    // Has no priority, as UnloadScene takes none.
    struct UnloadSceneInfo {
        std::shared_ptr<Engine::SceneLoadOperation> m_AsyncOperation;
        std::string m_SceneAssetName;
        std::shared_ptr<const Framework::UnloadSceneCallbacks> m_UnloadSceneCallbacks;
        void* m_UserData = nullptr;
    };

    bool m_EnableCachedAssets = true;
    // Since loads block, this bounds how many of them one frame waits for. At 1, a queue of 30
    // requests needs 30 frames.
    int m_LoadAssetCountPerFrame = 1;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Returns a reference to the member, so a later SetReadOnlyPath shows through it; copy the
    // string to keep the old value.
    [[nodiscard]] const std::string& ReadOnlyPath() const override { return m_ReadOnlyPath; }
    [[nodiscard]] const std::string& ReadWritePath() const override { return m_ReadWritePath; }
    void SetReadOnlyPath(const std::string& path) override;
    void SetReadWritePath(const std::string& path) override;
    [[nodiscard]] int ResourceMode() const override { return 0; }
    // Null means there is no variant, so test the pointer before reading it.
    [[nodiscard]] const std::string* CurrentVariant() const override { return nullptr; }
    // Counts the asset queue alone; scene loads and unloads wait in lists of their own and are not
    // included.
    [[nodiscard]] int LoadWaitingAssetCount() const override { return static_cast<int>(m_LoadAssetInfos.size()); }

    [[nodiscard]] Framework::HasAssetResult HasAsset(const std::string& assetName) const override;
    [[nodiscard]] bool HasFile(const std::string& fileName) const;
    void LoadAsset(const std::string& assetName, const std::string* assetType, int priority,
                   std::shared_ptr<const Framework::LoadAssetCallbacks> callbacks, void* userData) override;
    void LoadAsset(const std::string& assetName, std::shared_ptr<const Framework::LoadAssetCallbacks> callbacks,
                   void* userData = nullptr) {
        // Passes no type and priority 0 to the virtual overload, so both forms take the same path.
        LoadAsset(assetName, nullptr, 0, std::move(callbacks), userData);
    }
    void UnloadAsset(const std::shared_ptr<Engine::Asset>& asset) override;
    [[nodiscard]] std::shared_ptr<Engine::Asset> GetCachedAsset(const std::string& assetName) const;
    [[nodiscard]] bool HasCachedAsset(const std::string& assetName) const;

    void LoadScene(const std::string& sceneAssetName, int priority,
                   std::shared_ptr<const Framework::LoadSceneCallbacks> callbacks, void* userData) override;
    void UnloadScene(const std::string& sceneAssetName,
                     std::shared_ptr<const Framework::UnloadSceneCallbacks> callbacks, void* userData) override;

    [[nodiscard]] std::string GetBinaryPath(const std::string& binaryAssetName) const override;
    [[nodiscard]] int GetBinaryLength(const std::string& binaryAssetName) const override;
    void LoadBinary(const std::string& binaryAssetName, std::shared_ptr<const Framework::LoadBinaryCallbacks> callbacks,
                    void* userData) override;

private:
    void ServeAssets();
    void ServeScenes();

    std::string m_ReadOnlyPath;
    std::string m_ReadWritePath;
    // The shared pointers keep cached assets alive even when nobody else holds them. std::less<>
    // allows a lookup by string view or literal without building a std::string.
    std::map<std::string, std::shared_ptr<Engine::Asset>, std::less<>> m_CachedAssets;
    // A deque, so requests can join at the back and leave at the front without moving the rest.
    std::deque<LoadAssetInfo> m_LoadAssetInfos;
    std::vector<LoadSceneInfo> m_LoadSceneInfos;
    std::vector<UnloadSceneInfo> m_UnloadSceneInfos;
    bool m_registered = false;
};

} // namespace Korvani::Plinthra
