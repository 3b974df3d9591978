/*
 * Turns the JSON text of a scene file into a tree of definitions, without making any game objects.
 * SceneAsset::Load reads the file, Parse checks the top level, and ParseObject walks each root
 * recursively. The first problem ends the parse, and its message travels up through the shared
 * `error` pointer. Component names are checked for form only; FirstUnknownComponent compares them
 * with the registry later, when a caller asks.
 */
#include "platform/assets/SceneFile.h"

#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/codec/Json.h"

namespace Engine {
namespace {
// Deeper trees than this are a broken file, not a scene.
constexpr int kMaxDepth = 64;

// On failure `out` may be partly filled; both callers drop it.
bool ParseObject(const nlohmann::json& item, int depth, const std::string& where, SceneObjectDefinition& out,
                 std::string* error) {
    // Roots come in at depth 0, so depths 0 to 64 pass and an object at depth 65 is refused. This
    // also bounds the recursion in UnknownIn for parsed scenes.
    if (depth > kMaxDepth) {
        *error = where + ": objects nested too deeply";
        return false;
    }
    if (!item.is_object()) {
        *error = where + ": an object must be a JSON object";
        return false;
    }
    out.name = Json::GetString(item, "name");
    if (out.name.empty()) {
        *error = where + ": an object needs a name";
        return false;
    }
    // Errors below this object name its path: a nameless child of "Gun" under root "Player" in
    // scene "Main" is reported at Main/Player/Gun.
    const std::string here = where + "/" + out.name;
    out.active = Json::GetBool(item, "active", true);
    if (const auto* components = Json::Find(item, "components")) {
        if (!components->is_array()) {
            *error = here + ": \"components\" must be a list of type names";
            return false;
        }
        for (const auto& c : *components) {
            if (!c.is_string() || c.get<std::string>().empty()) {
                *error = here + ": a component type name must be a non-empty text";
                return false;
            }
            out.components.push_back(c.get<std::string>());
        }
    }
    if (const auto* children = Json::Find(item, "children")) {
        if (!children->is_array()) {
            *error = here + ": \"children\" must be a list";
            return false;
        }
        for (const auto& c : *children) {
            SceneObjectDefinition child;
            if (!ParseObject(c, depth + 1, here, child, error)) {
                return false;
            }
            out.children.push_back(std::move(child));
        }
    }
    return true;
}

// Depth-first: the object's own components, then its children in file order. An empty result can
// stand for "none" because ParseObject refuses empty component names.
std::string UnknownIn(const SceneObjectDefinition& object) {
    for (const auto& c : object.components) {
        if (!ComponentRegistry::Has(c)) {
            return c;
        }
    }
    for (const auto& child : object.children) {
        if (std::string unknown = UnknownIn(child); !unknown.empty()) {
            return unknown;
        }
    }
    return {};
}
} // namespace

std::optional<SceneDefinition> SceneDefinition::Parse(std::string_view json, std::string* error) {
    auto doc = Json::Parse(json);
    if (!doc || !doc->is_object()) {
        *error = "not a JSON object";
        return std::nullopt;
    }
    SceneDefinition scene;
    scene.name = Json::GetString(*doc, "name");
    if (scene.name.empty()) {
        *error = "the scene needs a name";
        return std::nullopt;
    }
    const auto* roots = Json::Find(*doc, "roots");
    // An empty list passes, so a scene may have no objects; a missing list does not.
    if (roots == nullptr || !roots->is_array()) {
        *error = "\"roots\" must be a list of objects";
        return std::nullopt;
    }
    for (const auto& item : *roots) {
        SceneObjectDefinition root;
        if (!ParseObject(item, 0, scene.name, root, error)) {
            return std::nullopt;
        }
        scene.roots.push_back(std::move(root));
    }
    return scene;
}

std::string SceneDefinition::FirstUnknownComponent() const {
    for (const auto& root : roots) {
        if (std::string unknown = UnknownIn(root); !unknown.empty()) {
            return unknown;
        }
    }
    return {};
}

std::shared_ptr<Asset> SceneAsset::Load(const CatalogueEntry& entry, std::string* error) {
    std::string text;
    if (!Assets::ReadFile(entry.file, text, error)) {
        return nullptr;
    }
    auto definition = SceneDefinition::Parse(text, error);
    if (!definition) {
        return nullptr;
    }
    // The asset carries the catalogue key; the scene's own name stays in the definition, and the
    // two may differ.
    return std::make_shared<SceneAsset>(entry.key, std::move(*definition));
}

} // namespace Engine
