#include "platform/touch.h"

#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/node.h"

namespace platform {
namespace {

// The point of the node's plane under a world point, in the node's own units, seen along the
// camera's axis (z): how a flipped or tilted card is hit where it is drawn. False when the
// node is edge-on to the camera.
bool LocalPointUnder(const Node& node, const Mat4& world, Vec3 p, float& u, float& v) {
    const float ax = world.m[0], ay = world.m[1];  // the node's x axis in the world
    const float bx = world.m[4], by = world.m[5];  // its y axis
    const float det = ax * by - ay * bx;
    // Relative to the axes' lengths, so a scaled card turned edge-on is as untouchable as
    // one at scale 1.
    const float lengths = std::hypot(ax, ay, world.m[2]) * std::hypot(bx, by, world.m[6]);
    if (std::fabs(det) <= 1e-4f * lengths) return false;
    const float dx = p.x - world.m[12], dy = p.y - world.m[13];
    u = (dx * by - dy * bx) / det;
    v = (ax * dy - ay * dx) / det;
    (void)node;
    return true;
}

bool AreaContains(const Node& node, const Mat4& world, Vec3 p) {
    float u, v;
    if (!LocalPointUnder(node, world, p, u, v)) return false;
    const TouchArea& area = *node.touch;
    if (area.shape == TouchArea::Shape::Circle) return u * u + v * v <= area.radius * area.radius;
    return std::fabs(u) <= area.halfExtents.x && std::fabs(v) <= area.halfExtents.y;
}

void FindNearest(const Node& node, const Mat4& parentWorld, Vec3 p, const Node*& best,
                 float& bestZ) {
    if (!node.active()) return;
    const Mat4 world = parentWorld * node.LocalMatrix();
    if (node.touch && node.touch->enabled && AreaContains(node, world, p)) {
        // Ties go to the later node, which is the one drawn on top.
        const float z = world.m[14];
        if (z <= bestZ) {
            best = &node;
            bestZ = z;
        }
    }
    for (const auto& child : node.children()) FindNearest(*child, world, p, best, bestZ);
}

bool StillTouchable(const Node& node) {
    return node.ActiveInHierarchy() && node.touch && node.touch->enabled;
}

}  // namespace

Node* Touch::HitTest(Vec3 world) const {
    const Node* best = nullptr;
    float bestZ = std::numeric_limits<float>::infinity();
    FindNearest(engine_.root(), Mat4::Identity(), world, best, bestZ);
    return const_cast<Node*>(best);
}

void Touch::PointerDown(Vec3 world) {
    if (down_) PointerUp(pointer_);  // a lost release: end the old gesture first
    down_ = true;
    moved_ = false;
    pointer_ = lastPointer_ = world;
    velocity_ = {};
    Node* hit = HitTest(world);
    if (!hit) return;
    if (hit->touch->draggable) {
        held_ = hit;
        const Vec3 at = hit->WorldPosition();
        grabOffset_ = {at.x - world.x, at.y - world.y, 0};
        if (hit->touch->onPickup) hit->touch->onPickup();
    } else {
        pressed_ = hit;
        if (hit->touch->onDown) hit->touch->onDown();
    }
}

void Touch::PointerMove(Vec3 world) {
    pointer_ = world;
    if (down_ && held_) moved_ = true;
}

void Touch::PointerUp(Vec3 world) {
    if (!down_) return;
    pointer_ = world;
    down_ = false;
    if (held_) {
        FollowPointer();
        Node* node = held_;
        held_ = nullptr;
        moved_ = false;
        if (node->touch && node->touch->onDrop) {
            // Forget() clears watch_ if the hook destroys the node.
            watch_ = node;
            node->touch->onDrop();
            node = watch_;
            watch_ = nullptr;
        }
        // A card the drop left flying leaves the finger at the finger's speed.
        if (node && engine_.physics.IsDynamic(*node)) engine_.physics.SetVelocity(*node, velocity_);
    }
    if (pressed_) {
        Node* node = pressed_;
        pressed_ = nullptr;
        watch_ = node;
        if (node->touch && node->touch->onUp) node->touch->onUp();
        if (watch_ && StillTouchable(*node) && AreaContains(*node, node->WorldMatrix(), world) &&
            node->touch->onClick) {
            node->touch->onClick();
        }
        watch_ = nullptr;
    }
}

void Touch::PointerHover(std::optional<Vec3> world) {
    hover_ = world;
    UpdateHover();
}

void Touch::UpdateHover() {
    if (down_) return;  // a press keeps its hover (and its hand) until it ends
    Node* now = hover_ ? HitTest(*hover_) : nullptr;
    if (now == hovered_) return;
    Node* old = hovered_;
    hovered_ = now;
    // Every button shows the hand, and any area that asks for it.
    const bool hand = now && (now->touch->handCursor || now->touch->onClick);
    engine_.desktop().SetCursor(hand ? Cursor::Hand : Cursor::Arrow);
    if (old && old->touch && old->touch->onHover) {
        watch_ = now;
        old->touch->onHover(false);
        now = watch_;
        watch_ = nullptr;
        if (now != hovered_) return;  // the hook took the new node down
    }
    if (now && now->touch->onHover) now->touch->onHover(true);
}

void Touch::Scroll(Vec3 world, float dx, float dy) {
    for (Node* node = HitTest(world); node; node = node->parent()) {
        if (node->touch && node->touch->onScroll) {
            node->touch->onScroll(dx, dy);
            return;
        }
    }
}

void Touch::Update(float dt) {
    if (dt > 0) {
        // Smoothed over a few frames: the speed at release is the gesture's, not the last
        // event's.
        const Vec3 now = (pointer_ - lastPointer_) * (1.0f / dt);
        velocity_ = velocity_ * 0.5f + now * 0.5f;
    }
    lastPointer_ = pointer_;
    FollowPointer();
    if (hover_ || hovered_) UpdateHover();
}

void Touch::FollowPointer() {
    if (!held_ || !moved_) return;
    moved_ = false;
    const Vec3 at = held_->WorldPosition();
    held_->SetWorldPosition({pointer_.x + grabOffset_.x, pointer_.y + grabOffset_.y, at.z});
    if (held_->touch && held_->touch->onDrag) held_->touch->onDrag();
}

void Touch::Forget(const Node& node) {
    if (held_ == &node) held_ = nullptr;
    if (pressed_ == &node) pressed_ = nullptr;
    if (watch_ == &node) watch_ = nullptr;
    if (hovered_ == &node) {
        hovered_ = nullptr;
        engine_.desktop().SetCursor(Cursor::Arrow);
    }
}

}  // namespace platform
