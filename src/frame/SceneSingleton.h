// The base of managers that live as components on scene objects: Instance finds the one in the scene or
// makes an object named after the manager, registers it and runs its Init once. A second instance destroys
// its own object; nothing is found or made once the application is quitting.
#pragma once

#include "platform/core/TypeName.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/World.h"

#include <mutex>

template <class T> class SceneSingleton : public Engine::Behaviour {
public:
    static T* Instance() {
        if (IsQuitting()) {
            return nullptr;
        }
        if (T* alive = Registered()) {
            return alive;
        }
        std::lock_guard lock(Lock());
        if (T* alive = Registered()) {
            return alive;
        }
        if (T* found = Engine::World::Get().FindObjectOfType<T>()) {
            Slot() = found;
            return found;
        }
        auto* object = Engine::GameObject::Create(Engine::TypeName<T>());
        // Awake runs inside AddComponent and registers the component.
        T* created = object->template AddComponent<T>();
        Slot() = created;
        return created;
    }

    // The registered instance, without finding or making one: for readers that must not create a manager.
    [[nodiscard]] static T* Existing() { return IsQuitting() ? nullptr : Registered(); }

    // The manager's own set-up, run once for the instance that becomes the registered one.
    virtual void Init() {}

    void Awake() final { OnCreated(); }
    void OnDestroy() final { OnDestroyed(); }
    void OnApplicationQuit() final {
        QuitSession() = Engine::Runtime::Session();
        OnQuit();
    }
    // A manager's own quit step; the base has already stopped finding and making instances.
    virtual void OnQuit() {}

protected:
    SceneSingleton() = default;

    virtual void OnCreated() {
        T* registered = Registered();
        if (registered != nullptr && registered != static_cast<T*>(this)) {
            Engine::GameObject::Destroy(gameObject());
            return;
        }
        Slot() = static_cast<T*>(this);
        Init();
    }

    virtual void OnDestroyed() {
        if (!IsQuitting() && Slot().Is(static_cast<T*>(this))) {
            Slot().Reset();
        }
    }

    [[nodiscard]] static bool IsQuitting() { return QuitSession() != 0 && QuitSession() == Engine::Runtime::Session(); }

private:
    static Engine::WeakRef<T>& Slot() {
        static Engine::WeakRef<T> slot;
        return slot;
    }
    static T* Registered() {
        T* t = Slot().Get();
        return t != nullptr && !t->isDestroying() ? t : nullptr;
    }
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
    // The run in which the quit notice came; a later run in the same process (tests) starts afresh.
    static std::uint64_t& QuitSession() {
        static std::uint64_t session = 0;
        return session;
    }
};
