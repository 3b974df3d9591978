/*
 * Keeps a process-wide table from type name to factory, which Create looks up to add a component
 * to an object.
 */
#include "platform/assets/ComponentRegistry.h"

#include <map>

namespace Engine {
namespace {
// std::less<> lets find() take a string_view without building a std::string first.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> f;
    return f;
}
} // namespace

void ComponentRegistry::Add(std::string name, Factory factory) {
    factories()[std::move(name)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view name) {
    return factories().find(name) != factories().end();
}

Component* ComponentRegistry::Create(GameObject& object, std::string_view name) {
    auto it = factories().find(name);
    return it != factories().end() ? it->second(object) : nullptr;
}

// The map is ordered, so the names come out sorted.
std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories()) {
        names.push_back(name);
    }
    return names;
}

} // namespace Engine
