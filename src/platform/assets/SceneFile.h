// A scene file (JSON): the scene's name and its root objects, each with a name, an active flag, the type
// names of its components (see ComponentRegistry) and its children. A SceneAsset is a parsed scene file.
#pragma once

#include "platform/assets/Asset.h"
#include "platform/assets/AssetCatalogue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SceneObjectDefinition {
    std::string name;
    bool active = true;
    std::vector<std::string> components;
    std::vector<SceneObjectDefinition> children;
};

struct SceneDefinition {
    std::string name;
    std::vector<SceneObjectDefinition> roots;

    // Nullopt with `error` filled for anything but a well-formed scene file.
    [[nodiscard]] static std::optional<SceneDefinition> Parse(std::string_view json, std::string* error);
    // The first component type name that no type is registered under, or empty.
    [[nodiscard]] std::string FirstUnknownComponent() const;
};

class SceneAsset : public Asset {
public:
    SceneAsset(std::string key, SceneDefinition definition)
        : Asset(std::move(key), AssetKind::Scene), m_definition(std::move(definition)) {}
    [[nodiscard]] const SceneDefinition& definition() const noexcept { return m_definition; }

    // The asset system's loader for scene entries.
    static std::shared_ptr<Asset> Load(const CatalogueEntry& entry, std::string* error);

private:
    SceneDefinition m_definition;
};

} // namespace Engine
