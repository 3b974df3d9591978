// Owns every scene object of the run, runs the behaviours' callbacks in frame order, applies destruction
// at the end of the frame and loads scenes (single mode: only survivors stay).
#pragma once

#include "platform/scene/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A scene load in flight; done at the end of the frame in which it was requested.
struct SceneLoadOperation {
    std::string sceneName;
    bool isDone = false;
    bool succeeded = false;
    float progress = 0;
};

class World {
public:
    static constexpr int kSurvivorScene = -1;

    static World& Get();

    // Scenes by name: a builder makes the scene's root objects. A provider is asked for names that have
    // no builder (scene files); it returns false when it has no such scene.
    using SceneBuilder = std::function<void()>;
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static void SetSceneProvider(std::function<bool(const std::string& name)> provider);
    [[nodiscard]] static bool HasScene(const std::string& name);

    // Requests a single-mode load, applied at the end of this frame.
    std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& name);
    // Loads now; only the frame loop and start-up call this (outside the behaviours' callbacks).
    bool LoadSceneImmediate(const std::string& name);
    [[nodiscard]] const std::string& activeSceneName() const noexcept { return m_activeSceneName; }
    [[nodiscard]] int activeSceneId() const noexcept { return m_activeScene; }

    template <class T> [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : m_objects) {
            if (!o || o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) {
                continue;
            }
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    [[nodiscard]] std::vector<GameObject*> Roots() const;
    [[nodiscard]] std::size_t ObjectCount() const noexcept { return m_objects.size() - m_objectHoles; }

    // The frame's phases, in order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastFocus(bool hasFocus);
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void EndOfFrame();

    // Destroys everything (OnDestroy included) and forgets the scenes; the end of a run.
    void Clear();

private:
    friend class GameObject;
    friend class Behaviour;
    World() = default;
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void RegisterBehaviour(Behaviour* behaviour);
    void MarkDestroy(GameObject* object);
    void MarkDestroy(Component* component);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void ApplyPendingLoad();
    // The behaviour lists: all, the switched-on ones not yet started, and the started, switched-on ones with
    // a fixed-step, update or late-update call of their own, each in registration order (the not-started one
    // is put in order before each round of starts). A behaviour leaves all but the first when it is switched
    // off and comes back when it is switched on, so one that is off costs no frame anything.
    enum List : std::size_t { kAll, kUnstarted, kFixed, kUpdate, kLate, kListCount };
    template <class F> void ForEachLive(List list, std::uint8_t emptyFlag, F&& f);
    void Unlist(Behaviour* behaviour, List list);
    // OnEnable has run (on) or OnDisable (off).
    void SwitchedOnOrOff(Behaviour* behaviour, bool on);
    // Puts the behaviours started or switched back on since the last call into the per-frame lists, in
    // registration order.
    void ListStarted();
    // Puts the not-started list from `from` on in registration order, closing its holes there.
    void SortUnstarted(std::size_t from);
    [[nodiscard]] static std::uint8_t EmptyFlagOf(List list);
    [[nodiscard]] static bool ByOrder(const Behaviour* a, const Behaviour* b);
    // Closes the holes left by destroyed objects and behaviours, keeping the order.
    void Compact();

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::size_t m_objectHoles = 0;
    std::vector<Behaviour*> m_lists[kListCount];
    std::size_t m_listHoles[kListCount] = {};
    std::vector<Behaviour*> m_justStarted;   // and those switched back on, to rejoin
    std::uint64_t m_unstartedLastOrder = 0;  // the latest registration in the not-started list
    std::uint64_t m_unstartedOutOfOrder = 0; // counts joins behind it, which call for a sort
    std::uint64_t m_unstartedSortedAt = 0;   // that count when the list was last put in order
    std::uint64_t m_nextOrder = 0;
    std::vector<WeakRef<GameObject>> m_pendingObjects;
    std::vector<WeakRef<Component>> m_pendingComponents;
    std::shared_ptr<SceneLoadOperation> m_pendingLoad;
    int m_activeScene = 0;
    int m_nextScene = 1;
    std::string m_activeSceneName;
    bool m_clearing = false;
};

} // namespace Engine
