#include "platform/physics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <unordered_map>

#include "platform/node.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
// Internal steps are at most this long whatever the frame time, so a slow frame does not let
// a fast card pass through a wall and the bounces look the same at any frame rate.
constexpr float kMaxSubStep = 1.0f / 120.0f;
constexpr int kMaxSubSteps = 16;
// AddForce is a push lasting one physics step of the game's frame.
constexpr float kPushSeconds = 1.0f / 60.0f;
// Cards bounce off the walls and each other, losing a little each time, and slow down slowly.
constexpr float kRestitution = 0.6f;
constexpr float kFriction = 0.2f;
constexpr float kDensity = 1.0f;
constexpr float kLinearDamping = 0.1f;
constexpr float kAngularDamping = 0.3f;

struct Body {
    Node* node = nullptr;
    b2Body* body = nullptr;
    b2Fixture* circle = nullptr;
    b2Fixture* box = nullptr;
    bool circleEnabled = true;
    b2Vec2 syncedPosition{0, 0};
    float syncedAngle = 0;
};

b2Filter Filter(bool collides) {
    b2Filter f;
    if (!collides) {
        f.categoryBits = 0;
        f.maskBits = 0;
    }
    return f;
}

}  // namespace

struct Physics::Impl {
    b2World world{b2Vec2(0, 0)};
    std::unordered_map<const Node*, Body> bodies;

    Body& Ensure(Node& node) {
        auto it = bodies.find(&node);
        if (it != bodies.end()) return it->second;
        Body b;
        b.node = &node;
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vec3 p = node.WorldPosition();
        def.position.Set(p.x, p.y);
        def.angle = node.WorldEuler().z * kDegToRad;
        def.linearDamping = kLinearDamping;
        def.angularDamping = kAngularDamping;
        b.body = world.CreateBody(&def);
        b.syncedPosition = def.position;
        b.syncedAngle = def.angle;
        return bodies.emplace(&node, b).first->second;
    }

    Body* Find(const Node& node) {
        auto it = bodies.find(&node);
        return it == bodies.end() ? nullptr : &it->second;
    }
    const Body* Find(const Node& node) const {
        auto it = bodies.find(&node);
        return it == bodies.end() ? nullptr : &it->second;
    }

    // Puts a body where its node is; done only when the node has moved, so resting walls and
    // cards cost nothing. A flying card moved by a tween is carried along, keeping its speed.
    static void SyncFromNode(Body& b) {
        const Vec3 p = b.node->WorldPosition();
        const float angle = b.node->WorldEuler().z * kDegToRad;
        if (p.x == b.syncedPosition.x && p.y == b.syncedPosition.y && angle == b.syncedAngle) {
            return;
        }
        b.body->SetTransform(b2Vec2(p.x, p.y), angle);
        b.syncedPosition = b2Vec2(p.x, p.y);
        b.syncedAngle = angle;
    }

    static void SyncToNode(Body& b) {
        const b2Vec2 p = b.body->GetPosition();
        Node& n = *b.node;
        n.SetWorldPosition({p.x, p.y, n.WorldPosition().z});
        const Vec3 e = n.WorldEuler();
        n.SetWorldEuler({e.x, e.y, b.body->GetAngle() / kDegToRad});
        // Remember the pose as the node reports it back, so that SyncFromNode only reacts to
        // real moves by a tween or a finger, not to rounding under a parent's matrix.
        const Vec3 back = n.WorldPosition();
        b.syncedPosition = b2Vec2(back.x, back.y);
        b.syncedAngle = n.WorldEuler().z * kDegToRad;
    }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;

void Physics::AddCircleBody(Node& node, float radius) {
    Body& b = impl_->Ensure(node);
    if (b.circle) {
        b.body->DestroyFixture(b.circle);
        b.circle = nullptr;
    }
    b2CircleShape shape;
    shape.m_radius = std::max(0.01f, radius);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = kDensity;
    def.friction = kFriction;
    def.restitution = kRestitution;
    // Slow bounces stay bouncy too: the table is a few units wide.
    def.restitutionThreshold = 0.2f;
    def.filter = Filter(b.circleEnabled);
    b.circle = b.body->CreateFixture(&def);
}

void Physics::AddStaticBox(Node& node, Vec3 halfExtents) {
    Body& b = impl_->Ensure(node);
    SetBoxSize(node, halfExtents);
    (void)b;
}

void Physics::SetBoxSize(Node& node, Vec3 halfExtents) {
    Body* b = impl_->Find(node);
    if (!b) {
        AddStaticBox(node, halfExtents);
        return;
    }
    if (b->box) {
        b->body->DestroyFixture(b->box);
        b->box = nullptr;
    }
    b2PolygonShape shape;
    shape.SetAsBox(std::max(0.01f, halfExtents.x), std::max(0.01f, halfExtents.y));
    b2FixtureDef def;
    def.shape = &shape;
    def.density = kDensity;
    def.friction = kFriction;
    def.restitution = kRestitution;
    def.restitutionThreshold = 0.2f;
    b->box = b->body->CreateFixture(&def);
}

bool Physics::HasBody(const Node& node) const {
    return impl_->Find(node) != nullptr;
}

void Physics::RemoveBody(const Node& node) {
    auto it = impl_->bodies.find(&node);
    if (it == impl_->bodies.end()) return;
    impl_->world.DestroyBody(it->second.body);
    impl_->bodies.erase(it);
}

void Physics::SetDynamic(Node& node, bool dynamic) {
    Body* b = impl_->Find(node);
    if (!b) return;
    const bool isDynamic = b->body->GetType() == b2_dynamicBody;
    if (dynamic == isDynamic) return;
    if (dynamic) {
        // Wherever tweens or a finger left the node is where it starts flying from.
        Impl::SyncFromNode(*b);
        b->body->SetType(b2_dynamicBody);
        b->body->SetAwake(true);
    } else {
        b->body->SetType(b2_staticBody);
    }
}

bool Physics::IsDynamic(const Node& node) const {
    const Body* b = impl_->Find(node);
    return b && b->body->GetType() == b2_dynamicBody;
}

void Physics::SetCircleRadius(Node& node, float radius) {
    Body* b = impl_->Find(node);
    if (!b || !b->circle) {
        AddCircleBody(node, radius);
        return;
    }
    b->circle->GetShape()->m_radius = std::max(0.01f, radius);
    b->body->ResetMassData();
    // Refresh the broad-phase box of the fixture for its new size.
    b->body->SetTransform(b->body->GetPosition(), b->body->GetAngle());
}

void Physics::SetCircleEnabled(Node& node, bool enabled) {
    Body* b = impl_->Find(node);
    if (!b) return;
    b->circleEnabled = enabled;
    if (b->circle) b->circle->SetFilterData(Filter(enabled));
}

void Physics::AddForce(Node& node, Vec3 force) {
    Body* b = impl_->Find(node);
    if (!b || b->body->GetType() != b2_dynamicBody) return;
    b->body->ApplyLinearImpulseToCenter(b2Vec2(force.x * kPushSeconds, force.y * kPushSeconds),
                                        true);
}

void Physics::SetVelocity(Node& node, Vec3 velocity) {
    Body* b = impl_->Find(node);
    if (!b || b->body->GetType() == b2_staticBody) return;
    b->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    b->body->SetAwake(true);
}

Vec3 Physics::Velocity(const Node& node) const {
    const Body* b = impl_->Find(node);
    if (!b) return {};
    const b2Vec2 v = b->body->GetLinearVelocity();
    return {v.x, v.y, 0};
}

void Physics::SetGravity(Vec3 g) {
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
}

Vec3 Physics::Gravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y, 0};
}

void Physics::Step(float dt) {
    if (dt <= 0) return;
    // With nothing in flight nothing can collide: resting cards and walls need neither their
    // poses read nor the world stepped (most frames of a game are like this).
    if (DynamicBodyCount() == 0) return;
    for (auto& [node, b] : impl_->bodies) Impl::SyncFromNode(b);
    const int steps = std::clamp(int(std::ceil(dt / kMaxSubStep - 1e-4f)), 1, kMaxSubSteps);
    const float h = dt / float(steps);
    for (int i = 0; i < steps; ++i) impl_->world.Step(h, 8, 3);
    for (auto& [node, b] : impl_->bodies) {
        if (b.body->GetType() == b2_dynamicBody && b.body->IsAwake()) Impl::SyncToNode(b);
    }
}

int Physics::DynamicBodyCount() const {
    int n = 0;
    for (const auto& [node, b] : impl_->bodies) n += b.body->GetType() == b2_dynamicBody;
    return n;
}

}  // namespace platform
