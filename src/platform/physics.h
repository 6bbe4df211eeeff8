#pragma once
// 2D physics for the cards' free flight and the walls (Box2D inside; game code never sees it).
// A body belongs to a node. A static body leaves the node alone; a dynamic body moves the node
// in x, y and about z after every step. Physics units are world units.
#include <memory>

#include "platform/math.h"

namespace platform {

class Node;

class Physics {
  public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // A round body for a card's flight. Starts static, at the node's world position.
    void AddCircleBody(Node& node, float radius);
    // A static box (a wall), centred on the node with the given half extents.
    void AddStaticBox(Node& node, Vec3 halfExtents);
    void SetBoxSize(Node& node, Vec3 halfExtents);
    bool HasBody(const Node& node) const;
    void RemoveBody(const Node& node);

    // Dynamic bodies take the node's present world pose when they become dynamic.
    void SetDynamic(Node& node, bool dynamic);
    bool IsDynamic(const Node& node) const;
    void SetCircleRadius(Node& node, float radius);
    void SetCircleEnabled(Node& node, bool enabled);  // off: the body collides with nothing
    // One push, like a force applied over one physics step (units: mass * world units / s^2).
    void AddForce(Node& node, Vec3 force);
    void SetVelocity(Node& node, Vec3 velocity);
    Vec3 Velocity(const Node& node) const;

    void SetGravity(Vec3 g);
    Vec3 Gravity() const;

    // Advances the world by dt and writes dynamic bodies' poses back to their nodes.
    void Step(float dt);
    int DynamicBodyCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
