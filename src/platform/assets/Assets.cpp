/*
 * Loads assets by catalogue key and keeps the results in one process-wide State. Public calls
 * other than RegisterLoader and ReadFile go through Current(), which reloads the catalogue when
 * the session or the asset folder has changed. Load then tries the cache, the catalogue and the
 * loader for the entry's kind, in that order, and falls back to the raw bytes of the file as a
 * TextAsset. Nothing here locks, so calls belong on one thread.
 */
#include "platform/assets/Assets.h"

#include "platform/assets/SceneFile.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/scene/Runtime.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

namespace Engine {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kCategory = "Assets";
constexpr const char* kCatalogueFile = "catalogue.json";

std::shared_ptr<Asset> LoadFileAsset(const CatalogueEntry& entry, std::string* error) {
    std::string data;
    if (!Assets::ReadFile(entry.file, data, error)) {
        return nullptr;
    }
    return std::make_shared<TextAsset>(entry.key, entry.kind, std::move(data));
}

struct State {
    std::uint64_t session = 0;
    fs::path assetPath;
    bool ready = false;
    AssetCatalogue catalogue;
    std::unordered_map<std::string, std::shared_ptr<Asset>> loaded;
    int requests = 0;
};

State& state() {
    static State s;
    return s;
}

// Sits outside State, so registered loaders survive the reset in Current(). Being a function-local
// static, it is also ready for registrations made during static initialisation elsewhere.
std::map<AssetKind, Assets::Loader>& loaders() {
    static std::map<AssetKind, Assets::Loader> l{{AssetKind::Scene, SceneAsset::Load}};
    return l;
}

// A new run or another asset folder starts from a fresh catalogue.
State& Current() {
    State& s = state();
    const fs::path& folder = DataFolder::AssetPath();
    if (!s.ready || s.session != Runtime::Session() || s.assetPath != folder) {
        // Dropping the cache releases only this table's references; an asset that a caller still
        // holds lives on.
        s.loaded.clear();
        s.requests = 0;
        s.session = Runtime::Session();
        s.assetPath = folder;
        s.ready = true;
        s.catalogue.Load(folder / kCatalogueFile, folder);
    }
    return s;
}
} // namespace

void Assets::RegisterLoader(AssetKind kind, Loader loader) {
    loaders()[kind] = std::move(loader);
}

void Assets::Initialize() {
    (void)Current();
}

AssetCatalogue& Assets::Catalogue() {
    return Current().catalogue;
}

AssetLoadResult Assets::Load(std::string_view key) {
    State& s = Current();
    // Counted before the cache lookup, so cache hits and invalid keys count too.
    ++s.requests;
    std::string name(key);
    if (auto it = s.loaded.find(name); it != s.loaded.end()) {
        return {it->second, AssetStatus::Loaded, {}};
    }
    auto entry = s.catalogue.Find(key);
    if (!entry) {
        return {nullptr, AssetStatus::InvalidKey, "Invalid key '" + name + "': the asset catalogue has no such asset"};
    }
    std::string why;
    auto loader = loaders().find(entry->kind);
    std::shared_ptr<Asset> asset =
        loader != loaders().end() ? loader->second(*entry, &why) : LoadFileAsset(*entry, &why);
    if (!asset) {
        std::string error = "cannot load '" + name + "' (" + std::string(AssetKindName(entry->kind)) + "): " + why;
        Log::Error(kCategory, error);
        return {nullptr, AssetStatus::LoadError, std::move(error)};
    }
    // Reached on success alone: a failed load is not remembered, so the next request for the key
    // tries the loader again.
    s.loaded.emplace(std::move(name), asset);
    return {std::move(asset), AssetStatus::Loaded, {}};
}

bool Assets::ReadFile(const fs::path& file, std::string& data, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot open " + file.string();
        return false;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        *error = "cannot read " + file.string();
        return false;
    }
    // An empty file gets here as well, so true can come with empty data.
    data = std::move(out).str();
    return true;
}

int Assets::RequestCount() {
    return Current().requests;
}

} // namespace Engine
