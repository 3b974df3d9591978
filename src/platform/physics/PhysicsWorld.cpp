/*
 * Wraps Box2D so that game code holds movable Body handles instead of raw b2Body pointers. Each
 * body's Impl has a fixed heap address, which its fixtures and the world's `live` map refer to,
 * and a weak link to the world state, so a handle may outlive its world. During a step
 * BeginContact() only notes the ids of the bodies in a trigger contact; once the step is over,
 * Deliver() turns the ids back into bodies and calls their handlers. Main() keeps one world per
 * run and hooks its stepping into the frame loop.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Time.h"
#include "platform/scene/Runtime.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// About 57.3. Box2D works in radians and Body in degrees, so values multiply by this on the way
// out and divide on the way in.
constexpr float kDegPerRad = 180.0f / std::numbers::pi_v<float>;
// Solver passes per step: more make contacts and stacks firmer but cost time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

} // namespace

// The part of a body that never moves in memory. `body` belongs to the b2World and dangles once
// `world` has expired, so it is reached through Live() or a locked `world`.
struct Body::Impl {
    std::weak_ptr<PhysicsWorld::State> world;
    b2Body* body = nullptr;
    // The handle that currently holds this Impl; both move operations must update it, since
    // handlers receive *owner.
    Body* owner = nullptr;
    std::uint64_t id = 0;
    EnterHandler onEnter;
};

// Held by shared_ptr in PhysicsWorld alone, with bodies keeping weak links, so destroying the
// PhysicsWorld frees the b2World and makes every handle inert.
struct PhysicsWorld::State : b2ContactListener {
    struct Entry {
        std::uint64_t a, b;
        bool aTrigger, bTrigger;
    };

    explicit State(Vec2 gravity) : world(ToB2(gravity)) { world.SetContactListener(this); }
    ~State() override { world.SetContactListener(nullptr); }

    // Box2D calls this in the middle of a step, while its world is locked against creating or
    // destroying bodies, so nothing is called back from here.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) {
            return;
        }
        auto* ia = reinterpret_cast<Body::Impl*>(fa->GetUserData().pointer);
        auto* ib = reinterpret_cast<Body::Impl*>(fb->GetUserData().pointer);
        if (ia == nullptr || ib == nullptr || ia == ib) {
            return;
        }
        // Ids are kept rather than pointers, because a handler may destroy either body before this
        // entry's turn.
        pending.push_back({ia->id, ib->id, fa->IsSensor(), fb->IsSensor()});
    }

    Body::Impl* Find(std::uint64_t id) const {
        auto it = live.find(id);
        return it != live.end() ? it->second : nullptr;
    }

    // Handlers may create or destroy bodies, so each one is looked up again right before its call. The
    // entries of a step go out ordered by the bodies' creation, not by the order Box2D found the contacts:
    // that order follows the proxies the world reused, so a body touching two triggers at once would enter
    // whichever one the world's history put first.
    void Deliver() {
        std::vector<Entry> entries;
        // Emptied before any handler runs, so a handler that steps the world again gathers into a
        // clean list.
        entries.swap(pending);
        // The set sorts by trigger id, then by the entering body's id, and merges repeats from
        // bodies with several shapes. A trigger 5 touching a solid 2 gives (5, 2); if both are
        // triggers, (2, 5) is added and goes out first.
        std::set<std::pair<std::uint64_t, std::uint64_t>> ordered; // (trigger body, entering body)
        for (const Entry& e : entries) {
            if (e.aTrigger) {
                ordered.insert({e.a, e.b});
            }
            if (e.bTrigger) {
                ordered.insert({e.b, e.a});
            }
        }
        for (const auto& [triggerId, otherId] : ordered) {
            Body::Impl* trigger = Find(triggerId);
            Body::Impl* other = Find(otherId);
            if (trigger == nullptr || other == nullptr || !trigger->onEnter) {
                continue;
            }
            // A copy, because the handler may replace itself or destroy its own body, which would
            // destroy the function while it runs.
            Body::EnterHandler handler = trigger->onEnter;
            handler(*other->owner);
        }
    }

    b2World world;
    std::unordered_map<std::uint64_t, Body::Impl*> live;
    std::vector<Entry> pending;
    // Ids only grow and are not reused, so a stale id finds nothing instead of a newer body.
    std::uint64_t nextId = 1;
};

// --- Body ---

Body::Body() = default;

Body::Body(PhysicsWorld& world, BodyType type, Vec2 position) : m_impl(std::make_unique<Impl>()) {
    auto& state = *world.m_state;
    b2BodyDef def;
    def.type = type == BodyType::Static      ? b2_staticBody
               : type == BodyType::Kinematic ? b2_kinematicBody
                                             : b2_dynamicBody;
    def.position = ToB2(position);
    m_impl->world = world.m_state;
    m_impl->body = state.world.CreateBody(&def);
    m_impl->owner = this;
    m_impl->id = state.nextId++;
    state.live.emplace(m_impl->id, m_impl.get());
}

Body::~Body() {
    if (!m_impl) {
        return;
    }
    // The lock keeps the state alive through the removal. If the world has gone, it has already
    // freed the b2Body and there is nothing to undo.
    if (auto state = m_impl->world.lock()) {
        state->live.erase(m_impl->id);
        state->world.DestroyBody(m_impl->body);
    }
}

// The Impl keeps its address, so fixtures, id and the `live` entry need no change; only the way
// back to the handle does.
Body::Body(Body&& other) noexcept : userData(other.userData), m_impl(std::move(other.m_impl)) {
    if (m_impl) {
        m_impl->owner = this;
    }
    other.userData = nullptr;
}

Body& Body::operator=(Body&& other) noexcept {
    if (this != &other) {
        // Takes over the old body, and its destructor removes that from the world at the end of
        // this block. Assigning over m_impl directly would free the Impl while `live` and the
        // fixtures still pointed to it.
        Body gone(std::move(*this));
        m_impl = std::move(other.m_impl);
        userData = other.userData;
        other.userData = nullptr;
        if (m_impl) {
            m_impl->owner = this;
        }
    }
    return *this;
}

bool Body::valid() const noexcept {
    return m_impl && !m_impl->world.expired();
}

namespace {

// Gate for the accessors below: with no body or no world, setters do nothing and getters return a
// neutral value.
b2Body* Live(const std::unique_ptr<Body::Impl>& impl) {
    return impl && !impl->world.expired() ? impl->body : nullptr;
}

void AddFixture(b2Body* body, Body::Impl* impl, const b2Shape& shape, const ShapeOptions& options) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = options.material.friction;
    def.restitution = options.material.bounciness;
    def.density = options.density;
    def.isSensor = options.trigger;
    def.filter.categoryBits = options.category;
    def.filter.maskBits = options.mask;
    // How BeginContact() gets from a fixture back to its body's Impl.
    def.userData.pointer = reinterpret_cast<uintptr_t>(impl);
    body->CreateFixture(&def);
}

} // namespace

void Body::AddCircle(float radius, Vec2 offset, const ShapeOptions& options) {
    if (b2Body* body = Live(m_impl)) {
        b2CircleShape shape;
        shape.m_radius = radius;
        shape.m_p = ToB2(offset);
        AddFixture(body, m_impl.get(), shape, options);
    }
}

void Body::AddBox(Vec2 halfExtents, Vec2 offset, const ShapeOptions& options) {
    if (b2Body* body = Live(m_impl)) {
        b2PolygonShape shape;
        // Box2D also takes half sizes: {1, 2} makes a box 2 wide and 4 high.
        shape.SetAsBox(halfExtents.x, halfExtents.y, ToB2(offset), 0.0f);
        AddFixture(body, m_impl.get(), shape, options);
    }
}

Vec2 Body::position() const {
    const b2Body* body = Live(m_impl);
    return body != nullptr ? FromB2(body->GetPosition()) : Vec2{};
}

void Body::SetPosition(Vec2 position) {
    if (b2Body* body = Live(m_impl)) {
        body->SetTransform(ToB2(position), body->GetAngle());
        // A sleeping body is skipped by the solver, so after a move it would hang in its new place
        // without falling.
        body->SetAwake(true);
    }
}

float Body::angle() const {
    const b2Body* body = Live(m_impl);
    // Not wrapped to one turn: a body that has turned one and a quarter times reads 450.
    return body != nullptr ? body->GetAngle() * kDegPerRad : 0.0f;
}

Vec2 Body::velocity() const {
    const b2Body* body = Live(m_impl);
    return body != nullptr ? FromB2(body->GetLinearVelocity()) : Vec2{};
}

void Body::SetVelocity(Vec2 velocity) {
    if (b2Body* body = Live(m_impl)) {
        body->SetLinearVelocity(ToB2(velocity));
    }
}

float Body::angularVelocity() const {
    const b2Body* body = Live(m_impl);
    return body != nullptr ? body->GetAngularVelocity() * kDegPerRad : 0.0f;
}

void Body::SetAngularVelocity(float degreesPerSecond) {
    if (b2Body* body = Live(m_impl)) {
        // 90 degrees per second becomes about 1.57 radians per second.
        body->SetAngularVelocity(degreesPerSecond / kDegPerRad);
    }
}

float Body::gravityScale() const {
    const b2Body* body = Live(m_impl);
    return body != nullptr ? body->GetGravityScale() : 0.0f;
}

void Body::SetGravityScale(float scale) {
    if (b2Body* body = Live(m_impl)) {
        body->SetGravityScale(scale);
        body->SetAwake(true);
    }
}

bool Body::enabled() const {
    const b2Body* body = Live(m_impl);
    return body != nullptr && body->IsEnabled();
}

void Body::SetEnabled(bool enabled) {
    if (b2Body* body = Live(m_impl)) {
        body->SetEnabled(enabled);
    }
}

void Body::SetTrigger(bool trigger) {
    if (b2Body* body = Live(m_impl)) {
        // Reaches only the shapes present now; one added later follows its own ShapeOptions.
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            f->SetSensor(trigger);
        }
    }
}

void Body::SetMaterial(const PhysicsMaterial& material) {
    if (b2Body* body = Live(m_impl)) {
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            // Box2D mixes the two materials when a contact begins, so bodies already touching keep
            // the old mix until they part and meet again.
            f->SetFriction(material.friction);
            f->SetRestitution(material.bounciness);
        }
    }
}

PhysicsMaterial Body::material() const {
    if (const b2Body* body = Live(m_impl)) {
        // Box2D puts new fixtures at the head of this list, so with mixed materials this is the
        // shape added last.
        if (const b2Fixture* f = body->GetFixtureList()) {
            return {f->GetFriction(), f->GetRestitution()};
        }
    }
    return {};
}

void Body::OnTriggerEnter(EnterHandler handler) {
    if (m_impl) {
        m_impl->onEnter = std::move(handler);
    }
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(Vec2 gravity) : m_state(std::make_shared<State>(gravity)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    // A zero or negative step moves nothing and delivers nothing.
    if (dt <= 0.0f) {
        return;
    }
    m_state->world.Step(dt, kVelocityIterations, kPositionIterations);
    // Must follow the step: only now is the world unlocked, so handlers may create and destroy
    // bodies.
    m_state->Deliver();
}

Vec2 PhysicsWorld::gravity() const {
    return FromB2(m_state->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    m_state->world.SetGravity(ToB2(gravity));
}

int PhysicsWorld::bodyCount() const {
    return m_state->world.GetBodyCount();
}

PhysicsWorld& PhysicsWorld::Main() {
    static std::unique_ptr<PhysicsWorld> world;
    static std::uint64_t session = 0;
    Runtime* run = Runtime::Current();
    // A world made while no run was active is replaced once a run with another session number asks
    // for one. Without a run, the existing world is kept.
    if (!world || (run != nullptr && session != Runtime::Session())) {
        // Bodies of an earlier run turn inert with their world.
        world = std::make_unique<PhysicsWorld>();
        if (run != nullptr) {
            session = Runtime::Session();
            // Added once for each world made during a run. It looks the world up through Main() on
            // each step instead of holding a pointer to one that may be replaced.
            run->AddHook(FramePhase::FixedStep, [] { Main().Step(Time::kFixedDeltaTime); });
        }
    }
    return *world;
}

} // namespace Engine
