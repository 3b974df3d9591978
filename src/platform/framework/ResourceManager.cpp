/*
 * Holds one process-wide pair of base component and handler; SetHelper overwrites the whole pair,
 * and Helper checks the component's state on every call, so switching editorResourceMode takes
 * effect at the next lookup.
 */
#include "platform/framework/ResourceManager.h"

#include "platform/framework/CoreComponents.h"
#include "platform/scene/Object.h"

namespace Framework {
namespace {
struct Registration {
    Engine::WeakRef<BaseComponent> base;
    IResourceManager* helper = nullptr;
};
Registration& registration() {
    static Registration r;
    return r;
}
} // namespace

void EditorResource::SetHelper(BaseComponent* base, IResourceManager* helper) {
    registration() = {base, helper};
}

IResourceManager* EditorResource::Helper() {
    const Registration& r = registration();
    BaseComponent* base = r.base.Get();
    if (base == nullptr || base->isDestroying() || !base->editorResourceMode) {
        return nullptr;
    }
    return r.helper;
}

} // namespace Framework
