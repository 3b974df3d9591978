/*
 * Keeps one process-wide list of raw, non-owning component pointers: Awake adds to it, OnDestroy
 * removes from it, and Components::Get scans it in registration order.
 */
#include "platform/framework/FrameworkComponent.h"

#include <algorithm>

namespace Framework {
namespace {
std::vector<FrameworkComponent*>& registry() {
    static std::vector<FrameworkComponent*> r;
    return r;
}
} // namespace

void FrameworkComponent::Awake() {
    Components::Add(this);
}
void FrameworkComponent::OnDestroy() {
    Components::Remove(this);
}

const std::vector<FrameworkComponent*>& Components::All() {
    return registry();
}

void Components::Add(FrameworkComponent* component) {
    auto& r = registry();
    // Adding a component twice leaves a single entry in its first position.
    if (std::find(r.begin(), r.end(), component) == r.end()) {
        r.push_back(component);
    }
}

void Components::Remove(FrameworkComponent* component) {
    std::erase(registry(), component);
}

} // namespace Framework
