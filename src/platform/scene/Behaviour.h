// Components attached to scene objects. A Behaviour gets the engine's callbacks: created (Awake), enabled,
// first frame (Start), per frame, physics step, late per frame, focus, pause, quit and destroyed.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    [[nodiscard]] GameObject* gameObject() const noexcept { return m_gameObject; }
    [[nodiscard]] Transform& transform() const;
    template <class T> T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* m_gameObject = nullptr;
};

class Behaviour : public Component {
public:
    [[nodiscard]] bool enabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const noexcept;

    RoutineId StartRoutine(Routine routine) { return Routines::Start(std::move(routine), this); }
    void StopRoutine(RoutineId id) { Routines::Stop(id); }
    void StopAllRoutines() { Routines::StopAll(this); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledCalled = false;
    bool m_started = false;
};

} // namespace Engine
