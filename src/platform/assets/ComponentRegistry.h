// Component types by name, so scene files can list the components of their objects. Game code registers
// its scene components at start-up.
#pragma once

#include "platform/scene/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject& object)>;

    template <class T> static void Register(std::string name) {
        Add(std::move(name), [](GameObject& object) -> Component* { return object.AddComponent<T>(); });
    }
    // A second registration under the same name replaces the first.
    static void Add(std::string name, Factory factory);
    [[nodiscard]] static bool Has(std::string_view name);
    // Adds the named component to the object; null when no type has that name.
    static Component* Create(GameObject& object, std::string_view name);
    [[nodiscard]] static std::vector<std::string> Names();
};

} // namespace Engine
