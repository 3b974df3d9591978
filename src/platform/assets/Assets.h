// The asset system: a blocking load by catalogue key on the main thread. Whatever has been loaded stays
// loaded for the rest of the run, and loading a key again gives the same object. Kinds without a loader
// of their own load as TextAssets of the file's bytes; other platform folders register theirs.
#pragma once

#include "platform/assets/Asset.h"
#include "platform/assets/AssetCatalogue.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

enum class AssetStatus { Loaded, InvalidKey, LoadError };

struct AssetLoadResult {
    std::shared_ptr<Asset> asset;
    AssetStatus status = AssetStatus::LoadError;
    std::string error;
};

class Assets {
public:
    // Makes an asset of the entry, or null with `error` filled.
    using Loader = std::function<std::shared_ptr<Asset>(const CatalogueEntry& entry, std::string* error)>;
    static void RegisterLoader(AssetKind kind, Loader loader);

    // Reads the catalogue of the asset folder, once per run and asset folder; loads do it on demand too.
    static void Initialize();
    [[nodiscard]] static AssetCatalogue& Catalogue();

    // A key that the catalogue lacks gives InvalidKey with the error text and logs nothing (the caller
    // decides); a catalogued file that cannot be read or understood gives LoadError and is logged here.
    [[nodiscard]] static AssetLoadResult Load(std::string_view key);
    template <class T> [[nodiscard]] static std::shared_ptr<T> LoadAs(std::string_view key) {
        return std::dynamic_pointer_cast<T>(Load(key).asset);
    }
    // The whole file, or false with `error` filled.
    [[nodiscard]] static bool ReadFile(const std::filesystem::path& file, std::string& data, std::string* error);

    // Number of Load calls in this run; tests use it to see whether a cache answered instead.
    [[nodiscard]] static int RequestCount();
};

} // namespace Engine
