// 2D physics: a world of rigid bodies with circle and box shapes, solid or trigger, stepped on the engine's
// physics step. Trigger entries are gathered during a step and handed out after it, on the main thread.
#pragma once

#include "platform/scene/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

// How a shape bounces and slides; the values of a named material are the caller's.
struct PhysicsMaterial {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

struct ShapeOptions {
    bool trigger = false;
    PhysicsMaterial material{};
    float density = 1.0f;
    // Collision filtering: a pair meets when each one's category is in the other's mask.
    std::uint16_t category = 0x0001;
    std::uint16_t mask = 0xFFFF;
};

enum class BodyType { Static, Kinematic, Dynamic };

class PhysicsWorld;

// One rigid body, owned: destroying the handle removes the body from its world. A handle whose world has gone
// is inert. Angles are degrees, counter-clockwise.
class Body {
public:
    Body();
    Body(PhysicsWorld& world, BodyType type, Vec2 position);
    ~Body();
    Body(Body&& other) noexcept;
    Body& operator=(Body&& other) noexcept;
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    [[nodiscard]] bool valid() const noexcept;
    explicit operator bool() const noexcept { return valid(); }

    void AddCircle(float radius, Vec2 offset = {}, const ShapeOptions& options = {});
    void AddBox(Vec2 halfExtents, Vec2 offset = {}, const ShapeOptions& options = {});

    [[nodiscard]] Vec2 position() const;
    void SetPosition(Vec2 position);
    [[nodiscard]] float angle() const;
    [[nodiscard]] Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    [[nodiscard]] float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    [[nodiscard]] float gravityScale() const;
    void SetGravityScale(float scale);
    // A disabled body neither moves nor touches anything.
    [[nodiscard]] bool enabled() const;
    void SetEnabled(bool enabled);
    // Applies to every shape of the body.
    void SetTrigger(bool trigger);
    void SetMaterial(const PhysicsMaterial& material);
    // The material of the body's first shape (SetMaterial gives every shape the same); the default without one.
    [[nodiscard]] PhysicsMaterial material() const;

    // Called after a step for each body that started to overlap one of this body's trigger shapes (or whose
    // trigger shape started to overlap this body), once per pair and step; within a step, by the order the trigger
    // bodies were made.
    using EnterHandler = std::function<void(Body& other)>;
    void OnTriggerEnter(EnterHandler handler);

    // Free for the owner, e.g. the scene object the body moves.
    void* userData = nullptr;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the world by dt seconds, then delivers the trigger entries of the step.
    void Step(float dt);
    [[nodiscard]] Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    [[nodiscard]] int bodyCount() const;

    // The world of the running game, stepped on every physics step of the frame loop; made anew for each run.
    [[nodiscard]] static PhysicsWorld& Main();

    struct State;

private:
    friend class Body;
    std::shared_ptr<State> m_state;
};

} // namespace Engine
