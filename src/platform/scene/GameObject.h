// A scene object: a name, an active flag, a parent and children, components and a transform. Objects belong
// to the scene that was active when they were made, unless marked to survive scene loads. Destroy takes
// effect at the end of the frame.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject final : public Object {
public:
    // Made in the active scene, or in the parent's scene when a parent is given.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Objects and components: gone at the end of the frame; destroying an object destroys its children.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Roots first, "A/B/C" through the children; only active objects are found, as the engine's search does.
    static GameObject* Find(std::string_view path);

    ~GameObject() override;

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] bool activeSelf() const noexcept { return m_active; }
    [[nodiscard]] bool activeInHierarchy() const noexcept { return m_activeInHierarchy; }
    void SetActive(bool active);

    [[nodiscard]] GameObject* parent() const noexcept { return m_parent; }
    [[nodiscard]] const std::vector<GameObject*>& children() const noexcept { return m_children; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    [[nodiscard]] int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by "A/B/C", inactive ones included.
    [[nodiscard]] GameObject* FindChild(std::string_view path) const;
    [[nodiscard]] GameObject* root() noexcept;

    [[nodiscard]] Transform& transform() noexcept { return m_transform; }
    [[nodiscard]] const Transform& transform() const noexcept { return m_transform; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T> [[nodiscard]] T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->isDestroying()) {
                return t;
            }
        }
        return nullptr;
    }
    // The component of type T, added first when the object has none.
    template <class T> T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) {
            return t;
        }
        return AddComponent<T>();
    }
    template <class T> [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->isDestroying()) {
                out.push_back(t);
            }
        }
        return out;
    }
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (GameObject* child : m_children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept { return m_components; }

    // Layout bookkeeping: a change to this object's rectangle, parent, activation or components marks its
    // subtree for the next layout pass, and its ancestors as leading to it, so the pass goes only there.
    void MarkLayoutDirty() noexcept;
    [[nodiscard]] bool layoutDirty() const noexcept { return m_layoutDirty; }
    [[nodiscard]] bool layoutDirtyBelow() const noexcept { return m_layoutDirtyBelow; }
    void ClearLayoutDirty() noexcept { m_layoutDirty = m_layoutDirtyBelow = false; }

    // Keeps this object's root, and so its whole tree, when a scene is loaded in single mode.
    void DontDestroyOnLoad();
    [[nodiscard]] bool survivesSceneLoad() const noexcept;
    [[nodiscard]] int sceneId() const noexcept;

private:
    friend class World;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (GameObject* child : m_children) {
            child->CollectInChildren<T>(out, includeInactive);
        }
    }
    void PropagateActivation(bool becameActive);
    // Recomputes the kept hierarchy state of this subtree from the parent's.
    void RefreshHierarchyState();

    std::string m_name;
    bool m_active = true;
    bool m_activeInHierarchy = true;
    bool m_layoutDirty = true;
    bool m_layoutDirtyBelow = false;
    std::uint32_t m_worldSlot = 0;
    int m_scene = 0;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform{*this};
};

template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

} // namespace Engine
