// Components attached to scene objects. A Behaviour gets the engine's callbacks: created (Awake), enabled,
// first frame (Start), per frame, physics step, late per frame, focus, pause, quit and destroyed.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

#include <cstdint>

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
    // The empty defaults tell the world that this behaviour needs no such call, so an idle behaviour costs
    // nothing per frame.
    virtual void Update() { m_emptyCalls |= kEmptyUpdate; }
    virtual void FixedUpdate() { m_emptyCalls |= kEmptyFixedUpdate; }
    virtual void LateUpdate() { m_emptyCalls |= kEmptyLateUpdate; }
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    static constexpr std::uint8_t kEmptyUpdate = 1;
    static constexpr std::uint8_t kEmptyFixedUpdate = 2;
    static constexpr std::uint8_t kEmptyLateUpdate = 4;
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    // Records that OnEnable has run (or OnDisable): the world lists only behaviours that are on.
    void MarkEnabledCalled(bool called);
    // Positions in the world's lists (all, not started, fixed step, update, late update), and the place in
    // the order of registration, which the per-frame lists keep.
    std::uint32_t m_slots[5] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    std::uint64_t m_order = 0;
    std::uint8_t m_emptyCalls = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledCalled = false;
    bool m_started = false;
    bool m_joining = false; // waits to rejoin the per-frame lists
};

} // namespace Engine
