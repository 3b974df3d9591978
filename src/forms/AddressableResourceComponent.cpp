/*
 * Serves the framework's resource requests from the engine's own asset, scene and file calls.
 * Awake registers the component as the framework's helper. Asset requests are checked and queued,
 * and scene loads are started at once and listed; Update then serves both lists and runs their
 * callbacks. Binary files are read within the call itself. Names must start with the assets
 * prefix, and a refused name is reported through the failure callback if there is one.
 */
#include "forms/AddressableResourceComponent.h"

#include "forms/AddressableManager.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/framework/CoreComponents.h"
#include "platform/scene/World.h"

#include <filesystem>

namespace Korvani::Plinthra {
namespace {
namespace fs = std::filesystem;
using Framework::LoadResourceStatus;

constexpr std::string_view kAssetsPrefix = "Assets/";

// Invalid("Asset", "x") gives: Asset name 'x' is invalid.
std::string Invalid(std::string_view what, const std::string& name) {
    return std::string(what) + " name '" + name + "' is invalid.";
}
} // namespace

void AddressableResourceComponent::Awake() {
    m_ReadOnlyPath.clear();
    m_ReadWritePath.clear();
    // Registration needs a BaseComponent that GetComponent can find; without one the helper is
    // left as it was.
    if (auto* base = GetComponent<Framework::BaseComponent>()) {
        Framework::EditorResource::SetHelper(base, this);
        m_registered = true;
        SetEnabled(true);
    }
}

void AddressableResourceComponent::OnDestroy() {
    // Only a component that registered itself clears the helper, so destroying one that never did
    // leaves the current helper in place.
    if (m_registered) {
        Framework::EditorResource::SetHelper(nullptr, nullptr);
        m_registered = false;
    }
}

void AddressableResourceComponent::SetReadOnlyPath(const std::string& path) {
    // An empty path is ignored and the earlier value stays.
    if (!path.empty()) {
        m_ReadOnlyPath = path;
    }
}

void AddressableResourceComponent::SetReadWritePath(const std::string& path) {
    if (!path.empty()) {
        m_ReadWritePath = path;
    }
}

Framework::HasAssetResult AddressableResourceComponent::HasAsset(const std::string& /*assetName*/) const {
    // Answers without looking at the name or the disk; a missing asset shows up only when its load
    // fails.
    return Framework::HasAssetResult::AssetOnFileSystem;
}

bool AddressableResourceComponent::HasFile(const std::string& /*fileName*/) const {
    return true;
}

void AddressableResourceComponent::LoadAsset(const std::string& assetName, const std::string* assetType, int priority,
                                             std::shared_ptr<const Framework::LoadAssetCallbacks> callbacks,
                                             void* userData) {
    // Without callbacks nobody could receive the result, so nothing is queued. ServeAssets relies
    // on this when it dereferences the pointer unchecked.
    if (!callbacks) {
        return;
    }
    if (assetName.empty()) {
        if (callbacks->failure) {
            callbacks->failure(assetName, LoadResourceStatus::NotExist, "Asset name is invalid.", userData);
        }
        return;
    }
    // A bad name fails here, inside the call, while a good one is answered later from Update.
    // Callers must be ready for both.
    if (!assetName.starts_with(kAssetsPrefix)) {
        if (callbacks->failure) {
            callbacks->failure(assetName, LoadResourceStatus::NotExist, Invalid("Asset", assetName), userData);
        }
        return;
    }
    LoadAssetInfo info;
    info.m_AssetName = assetName;
    if (assetType != nullptr) {
        info.m_AssetType = *assetType;
    }
    info.m_Priority = priority;
    // The request shares ownership of the callbacks, so they live until it has been served.
    info.m_LoadAssetCallbacks = std::move(callbacks);
    info.m_UserData = userData;
    m_LoadAssetInfos.push_back(std::move(info));
}

// Does nothing: an asset goes when its last shared_ptr does, and m_CachedAssets holds one for each
// asset it remembers.
void AddressableResourceComponent::UnloadAsset(const std::shared_ptr<Engine::Asset>& /*asset*/) {}

std::shared_ptr<Engine::Asset> AddressableResourceComponent::GetCachedAsset(const std::string& assetName) const {
    // With caching switched off, entries already in the map are left there but not handed out.
    if (!m_EnableCachedAssets || assetName.empty()) {
        return nullptr;
    }
    auto it = m_CachedAssets.find(assetName);
    return it != m_CachedAssets.end() ? it->second : nullptr;
}

bool AddressableResourceComponent::HasCachedAsset(const std::string& assetName) const {
    return GetCachedAsset(assetName) != nullptr;
}

void AddressableResourceComponent::Update() {
    ServeAssets();
    ServeScenes();
}

// Takes requests from the front in order of arrival, at most m_LoadAssetCountPerFrame per call.
// The loads block, so this limit bounds the work of one frame; at 0 nothing is served.
void AddressableResourceComponent::ServeAssets() {
    for (int served = 0; served < m_LoadAssetCountPerFrame && !m_LoadAssetInfos.empty(); ++served) {
        // A callback may queue more; those join the end and wait for a later turn.
        const LoadAssetInfo info = m_LoadAssetInfos.front();
        // Removes the request at the end of the turn, even if a callback throws. Until then it
        // still counts as queued. Callbacks add only at the back, so the front is still this
        // request.
        struct PopAfter {
            std::deque<LoadAssetInfo>& queue;
            ~PopAfter() { queue.pop_front(); }
        } pop{m_LoadAssetInfos};

        std::shared_ptr<Engine::Asset> asset = GetCachedAsset(info.m_AssetName);
        if (!asset) {
            asset = AddressableManager::LoadSys(info.m_AssetName);
            // Failures are not cached, so a later request for the same name tries the load again.
            if (m_EnableCachedAssets && asset) {
                m_CachedAssets[info.m_AssetName] = asset;
            }
        }
        const auto& callbacks = *info.m_LoadAssetCallbacks;
        if (asset) {
            if (callbacks.success) {
                callbacks.success(info.m_AssetName, asset, -1, info.m_UserData);
            }
        } else if (callbacks.failure) {
            callbacks.failure(info.m_AssetName, LoadResourceStatus::AssetError,
                              "Can not load this asset from asset database.", info.m_UserData);
        }
    }
}

void AddressableResourceComponent::ServeScenes() {
    // The list is moved out first because a callback may call LoadScene, which appends to the
    // member; looping over the member itself would then use invalid iterators.
    auto scenes = std::move(m_LoadSceneInfos);
    m_LoadSceneInfos.clear();
    for (auto& info : scenes) {
        const auto& callbacks = *info.m_LoadSceneCallbacks;
        // An unfinished load reports its progress and goes back on the list for the next frame. A
        // finished one gets no last progress report, only success or failure.
        if (!info.m_AsyncOperation->isDone) {
            if (callbacks.update) {
                callbacks.update(info.m_SceneAssetName, info.m_AsyncOperation->progress, info.m_UserData);
            }
            m_LoadSceneInfos.push_back(std::move(info));
            continue;
        }
        if (info.m_AsyncOperation->succeeded) {
            if (callbacks.success) {
                callbacks.success(info.m_SceneAssetName, -1, info.m_UserData);
            }
        } else if (callbacks.failure) {
            callbacks.failure(info.m_SceneAssetName, LoadResourceStatus::AssetError,
                              "Can not load this scene from asset database.", info.m_UserData);
        }
    }
    auto unloads = std::move(m_UnloadSceneInfos);
    m_UnloadSceneInfos.clear();
    for (auto& info : unloads) {
        if (!info.m_AsyncOperation->isDone) {
            m_UnloadSceneInfos.push_back(std::move(info));
            continue;
        }
        const auto& callbacks = *info.m_UnloadSceneCallbacks;
        if (info.m_AsyncOperation->succeeded) {
            if (callbacks.success) {
                callbacks.success(info.m_SceneAssetName, info.m_UserData);
            }
        } else if (callbacks.failure) {
            callbacks.failure(info.m_SceneAssetName, info.m_UserData);
        }
    }
}

void AddressableResourceComponent::LoadScene(const std::string& sceneAssetName, int priority,
                                             std::shared_ptr<const Framework::LoadSceneCallbacks> callbacks,
                                             void* userData) {
    if (!callbacks) {
        return;
    }
    if (sceneAssetName.empty()) {
        if (callbacks->failure) {
            callbacks->failure(sceneAssetName, LoadResourceStatus::NotExist, "Scene asset name is invalid.", userData);
        }
        return;
    }
    // Both ends of the name are checked: it needs the prefix and the engine's scene file
    // extension, and failing either gives the same error.
    if (!sceneAssetName.starts_with(kAssetsPrefix) || !sceneAssetName.ends_with(Engine::kSceneFileExtension)) {
        if (callbacks->failure) {
            callbacks->failure(sceneAssetName, LoadResourceStatus::NotExist, Invalid("Scene asset", sceneAssetName),
                               userData);
        }
        return;
    }
    // The engine loads scenes in single mode only; the framework's scene requests get that.
    if (auto op = Engine::SceneFiles::LoadScene(sceneAssetName)) {
        // The operation is kept with its request so that ServeScenes can poll it each frame.
        m_LoadSceneInfos.push_back({std::move(op), sceneAssetName, priority, std::move(callbacks), userData});
    }
}

void AddressableResourceComponent::UnloadScene(const std::string& /*sceneAssetName*/,
                                               std::shared_ptr<const Framework::UnloadSceneCallbacks> /*callbacks*/,
                                               void* /*userData*/) {
    // The engine's scenes are only ever replaced by a single-mode load, never unloaded by themselves: it gives
    // no unload operation, so nothing is queued and no callback runs.
}

// Returns an empty string for a name without the prefix or one whose rest leads out of the asset
// folder. GetBinaryLength and LoadBinary both treat empty as no file.
std::string AddressableResourceComponent::GetBinaryPath(const std::string& binaryAssetName) const {
    if (!binaryAssetName.starts_with(kAssetsPrefix)) {
        return {};
    }
    // Only the part after the prefix is checked, "a/b.bin" for "Assets/a/b.bin", while Resolve
    // gets the full name.
    const fs::path rest(binaryAssetName.substr(kAssetsPrefix.size()));
    if (!Engine::AssetCatalogue::StaysInside(rest)) {
        return {};
    }
    return Engine::Assets::Catalogue().Resolve(binaryAssetName).string();
}

int AddressableResourceComponent::GetBinaryLength(const std::string& binaryAssetName) const {
    const std::string path = GetBinaryPath(binaryAssetName);
    if (path.empty()) {
        return -1;
    }
    std::error_code ec;
    // The error_code form does not throw for a missing file; the error becomes -1, the same answer
    // as for a refused name.
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<int>(size);
}

// Reads the whole file before returning, so the callback runs inside this call and not from Update
// as for LoadAsset.
void AddressableResourceComponent::LoadBinary(const std::string& binaryAssetName,
                                              std::shared_ptr<const Framework::LoadBinaryCallbacks> callbacks,
                                              void* userData) {
    if (!callbacks) {
        return;
    }
    if (binaryAssetName.empty()) {
        if (callbacks->failure) {
            callbacks->failure(binaryAssetName, LoadResourceStatus::NotExist, "Binary asset name is invalid.",
                               userData);
        }
        return;
    }
    // The prefix test comes first because substr throws when the name is shorter than the prefix.
    const bool leavesFolder = binaryAssetName.starts_with(kAssetsPrefix) &&
                              !Engine::AssetCatalogue::StaysInside(binaryAssetName.substr(kAssetsPrefix.size()));
    // The prefix is tested again because leavesFolder is false for a name without it. Bad names
    // are told apart from failed reads: NotExist here, AssetError below.
    if (!binaryAssetName.starts_with(kAssetsPrefix) || leavesFolder) {
        if (callbacks->failure) {
            callbacks->failure(binaryAssetName, LoadResourceStatus::NotExist, Invalid("Binary asset", binaryAssetName),
                               userData);
        }
        return;
    }
    const std::string path = GetBinaryPath(binaryAssetName);
    std::string data;
    // This text is reported when the path is empty, since ReadFile is then not called; otherwise
    // ReadFile is given the string for its own message.
    std::string error = "no file of the asset folder is named " + binaryAssetName;
    if (path.empty() || !Engine::Assets::ReadFile(path, data, &error)) {
        if (callbacks->failure) {
            callbacks->failure(binaryAssetName, LoadResourceStatus::AssetError, error, userData);
        }
        return;
    }
    if (callbacks->success) {
        // The bytes are a local copy that ends with this call, so a callback that needs them later
        // must copy them.
        const std::vector<std::uint8_t> bytes(data.begin(), data.end());
        callbacks->success(binaryAssetName, bytes, 0, userData);
    }
}

} // namespace Korvani::Plinthra
