// Form and object templates: JSON files under the assets' ui folder, each a tree of named nodes with a
// rectangle and components (with their properties), and named references to nodes that code takes from it.
// Instantiating one gives a GameObject tree whose root carries a TemplateInstance for those look-ups.
//
//   {"root": {"name": "Dlg", "active": true,
//             "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "position": [0, 0],
//                      "size": [400, 300], "scale": [1, 1], "rotation": 0},
//             "components": [{"type": "Image", "sprite": "dialog_panel", "color": "#FFFFFFFF"}],
//             "children": [...]},
//    "references": {"okBtn": "Bg/BtnOk"}}
#pragma once

#include "platform/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// What a component factory gets while an instance is built.
class TemplateBuild {
public:
    TemplateBuild(std::string templateName, GameObject* root) : m_name(std::move(templateName)), m_root(root) {}

    [[nodiscard]] const std::string& templateName() const noexcept { return m_name; }
    [[nodiscard]] GameObject* root() const noexcept { return m_root; }
    // Runs once every node exists (for properties that name other nodes).
    void Later(std::function<void()> step) { m_later.push_back(std::move(step)); }
    // A node by path from the root ("" is the root); logs an error naming the template and path when absent.
    [[nodiscard]] GameObject* Node(std::string_view path, std::string_view wantedBy) const;
    void Error(std::string_view nodePath, std::string_view text) const;

    void RunLater();

private:
    std::string m_name;
    GameObject* m_root;
    std::vector<std::function<void()>> m_later;
};

// Component types by the name templates use; the interface's own are built in, the game adds its own.
class TemplateComponents {
public:
    using Factory = std::function<void(GameObject& object, const nlohmann::json& properties, TemplateBuild& build,
                                       const std::string& nodePath)>;
    static void Register(std::string type, Factory factory);
    [[nodiscard]] static const Factory* Find(std::string_view type);
};

class Template {
public:
    // nullptr, with the reason logged (naming the template), for anything that is not a valid template.
    [[nodiscard]] static std::shared_ptr<const Template> Parse(std::string_view json, std::string name);
    // A file; kept once loaded. `file` relative to the assets folder unless absolute.
    [[nodiscard]] static std::shared_ptr<const Template> Load(const std::filesystem::path& file);
    static void ClearCache();

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] bool HasNode(std::string_view path) const;
    [[nodiscard]] bool HasReference(std::string_view reference) const;
    [[nodiscard]] std::vector<std::string> references() const;

    // The tree under `parent` (none: a root object), active as the template says.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
    Template(std::string name, nlohmann::json root, std::map<std::string, std::string, std::less<>> references);
    [[nodiscard]] const nlohmann::json* NodeAt(std::string_view path) const;
    GameObject* Build(const nlohmann::json& node, GameObject* parent, const std::string& path, TemplateBuild* build,
                      bool isRoot) const;

    std::string m_name;
    nlohmann::json m_root;
    std::map<std::string, std::string, std::less<>> m_references;
};

// On the root of every instance: the template's name and references, and checked look-ups.
class TemplateInstance : public Behaviour {
public:
    std::string templateName;
    std::map<std::string, std::string, std::less<>> referencePaths;

    // nullptr, with an error naming the template and the reference or path, when there is none.
    [[nodiscard]] GameObject* Reference(std::string_view name) const;
    [[nodiscard]] GameObject* Child(std::string_view path) const;
    template <class T> [[nodiscard]] T* Reference(std::string_view name) const {
        return Want<T>(Reference(name), name);
    }
    template <class T> [[nodiscard]] T* Child(std::string_view path) const { return Want<T>(Child(path), path); }

private:
    template <class T> T* Want(GameObject* o, std::string_view where) const {
        if (o == nullptr) {
            return nullptr;
        }
        T* t = o->GetComponent<T>();
        if (t == nullptr) {
            MissingComponent(where);
        }
        return t;
    }
    void MissingComponent(std::string_view where) const;
};

} // namespace Engine
