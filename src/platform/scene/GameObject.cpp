/*
 * Builds and edits the tree of scene objects and fires the callbacks that follow from switching
 * parts of it on or off. Whether an object is active in the tree is stored, not worked out on
 * request, so a change of flag or parent first runs RefreshHierarchyState over the subtree and
 * then PropagateActivation, which calls Awake, OnEnable and OnDisable. The world owns the objects,
 * while parent and child links are plain pointers, and Destroy only hands the request to the
 * world.
 */
#include "platform/scene/GameObject.h"

#include "platform/core/Log.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    World& world = World::Get();
    GameObject* object = world.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    object->m_scene = world.activeSceneId();
    if (parent != nullptr) {
        object->m_parent = parent;
        object->m_scene = parent->m_scene;
        // Copying is enough because a new object's own flag starts on.
        object->m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(object);
        object->MarkLayoutDirty();
    }
    return object;
}

void GameObject::Destroy(GameObject* object) {
    World::Get().MarkDestroy(object);
}
void GameObject::Destroy(Component* component) {
    World::Get().MarkDestroy(component);
}

GameObject* GameObject::Find(std::string_view path) {
    std::string_view first = path.substr(0, path.find('/'));
    // "A/B/C" splits into "A" and "B/C"; without a slash the rest is empty and the root itself is
    // the answer.
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (GameObject* root : World::Get().Roots()) {
        if (root->name() != first || !root->activeInHierarchy()) {
            continue;
        }
        if (rest.empty()) {
            return root;
        }
        // A miss goes on to the next root, since roots may share a name.
        if (GameObject* found = root->FindChild(rest); found != nullptr && found->activeInHierarchy()) {
            return found;
        }
    }
    return nullptr;
}

void GameObject::RefreshHierarchyState() {
    const bool state = m_active && (m_parent == nullptr || m_parent->m_activeInHierarchy);
    if (state == m_activeInHierarchy) {
        return; // the subtree below already agrees
    }
    m_activeInHierarchy = state;
    for (GameObject* child : m_children) {
        child->RefreshHierarchyState();
    }
}

void GameObject::MarkLayoutDirty() noexcept {
    m_layoutDirty = true;
    // An ancestor already marked has its own ancestors marked, unless one of them is switched off, and that
    // one marks its subtree again when it comes back on.
    for (GameObject* p = m_parent; p != nullptr && !p->m_layoutDirtyBelow; p = p->m_parent) {
        p->m_layoutDirtyBelow = true;
    }
}

void GameObject::SetActive(bool active) {
    if (m_active == active) {
        return;
    }
    if (active) {
        // Skipped by the layout while off, so its parent may have changed meanwhile.
        MarkLayoutDirty();
    }
    bool wasActive = activeInHierarchy();
    m_active = active;
    // The stored state of the whole subtree is updated before the callbacks run, so they see the
    // final state.
    RefreshHierarchyState();
    bool isActive = activeInHierarchy();
    // Under an inactive parent the state in the tree stays the same, so no callback runs.
    if (wasActive != isActive) {
        PropagateActivation(isActive);
    }
}

void GameObject::PropagateActivation(bool becameActive) {
    // Runs for this subtree; children that are inactive themselves are unaffected.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(m_components[i].get());
        if (b == nullptr || b->isDestroying()) {
            continue;
        }
        if (becameActive) {
            // Awake runs once per behaviour, here or in Attach, even when the behaviour is
            // disabled.
            if (!b->m_awoken) {
                b->m_awoken = true;
                b->Awake();
            }
            // Asked again because Awake may have switched the behaviour or the object off.
            if (b->m_enabled && !b->m_enabledCalled && activeInHierarchy()) {
                b->MarkEnabledCalled(true);
                b->OnEnable();
            }
        } else if (b->m_enabledCalled) {
            b->MarkEnabledCalled(false);
            b->OnDisable();
        }
    }
    // Copied because a callback may add, remove or reorder children during the loop.
    auto children = m_children;
    for (GameObject* child : children) {
        if (child->m_active) {
            child->PropagateActivation(becameActive);
        }
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) {
        return;
    }
    // Walks up from the new parent; meeting this object would close a loop that root() and other
    // upward walks could not leave.
    for (GameObject* p = parent; p != nullptr; p = p->m_parent) {
        if (p == this) {
            Log::Error("Engine", "cannot make " + m_name + " a child of its own descendant");
            return;
        }
    }
    // Read under the old parent, before the links change, so it can be restored under the new one.
    Vec3 world = m_transform.position();
    bool wasActive = activeInHierarchy();
    if (m_parent != nullptr) {
        std::erase(m_parent->m_children, this);
    }
    m_parent = parent;
    if (parent != nullptr) {
        parent->m_children.push_back(this);
        m_scene = parent->m_scene;
    }
    MarkLayoutDirty();
    RefreshHierarchyState();
    if (worldPositionStays) {
        m_transform.SetPosition(world);
    }
    bool isActive = activeInHierarchy();
    if (wasActive != isActive) {
        PropagateActivation(isActive);
    }
}

int GameObject::siblingIndex() const {
    if (m_parent == nullptr) {
        return 0;
    }
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (m_parent == nullptr) {
        return;
    }
    auto& s = m_parent->m_children;
    std::erase(s, this);
    // Clamped after the removal, so the index is the final place: with A, B, C, moving A to 2
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    // Larger than a real child count; the clamp brings it down to the end.
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes the first child of that name at each level and does not go back to try a namesake; an
// empty path gives this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        std::string_view part = path.substr(0, path.find('/'));
        path = part.size() < path.size() ? path.substr(part.size() + 1) : std::string_view{};
        const GameObject* next = nullptr;
        for (GameObject* child : current->m_children) {
            if (child->m_name == part && !child->isDestroying()) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

GameObject* GameObject::root() noexcept {
    GameObject* o = this;
    while (o->m_parent != nullptr) {
        o = o->m_parent;
    }
    return o;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    // A new rectangle here changes where this subtree lies.
    MarkLayoutDirty();
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (b == nullptr) {
        return;
    }
    // Registered first, since marking the behaviour as enabled below reports to the world.
    World::Get().RegisterBehaviour(b);
    // Awake runs at once on an active object, so a component is set up before AddComponent returns.
    if (activeInHierarchy()) {
        b->m_awoken = true;
        // A throwing Awake is logged and AddComponent still returns the component; OnEnable
        // follows under the usual conditions.
        try {
            b->Awake();
        } catch (const std::exception& ex) {
            Log::Write(LogLevel::Exception, "Engine", "Awake of " + m_name + " threw: " + ex.what());
        }
        if (!b->isDestroying() && b->m_enabled && !b->m_enabledCalled && !isDestroying()) {
            b->MarkEnabledCalled(true);
            b->OnEnable();
        }
    }
}

void GameObject::DontDestroyOnLoad() {
    // Starts from the root, so ancestors and siblings are marked too; children linked later take
    // the scene from their parent.
    GameObject* r = root();
    std::vector<GameObject*> stack{r};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->m_scene = World::kSurvivorScene;
        for (GameObject* c : o->m_children) {
            stack.push_back(c);
        }
    }
}

bool GameObject::survivesSceneLoad() const noexcept {
    return m_scene == World::kSurvivorScene;
}
int GameObject::sceneId() const noexcept {
    return m_scene;
}

} // namespace Engine
