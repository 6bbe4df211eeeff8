/*
 * Keeps a tree of nodes in which each parent owns its children, and derives world poses from local
 * ones. World values are not cached: each query walks up the parents, so a moved ancestor shows at
 * once and deep trees cost more. World setters work backwards, removing the parent's share and
 * storing the rest locally.
 */
#include "platform/node.h"

#include <algorithm>

#include "platform/engine.h"

namespace platform {

Node::Node(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Node::~Node() {
    // Expire the life token first: anything that looks at this node from here on sees it gone.
    life_.reset();
    DestroyChildren();
    // Runs after the children are gone, so each descendant has already been forgotten by the
    // engine in its own destructor.
    engine_.Forget(*this);
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->active_) return false;
    }
    return true;
}

Node& Node::AddChild(std::string name) {
    children_.push_back(std::make_unique<Node>(engine_, std::move(name)));
    children_.back()->parent_ = this;
    return *children_.back();
}

void Node::SetParent(Node& newParent, bool keepWorldPose) {
    // A root has no owning list to be taken from, so it cannot be moved.
    if (!parent_ || &newParent == parent_) return;
    // A node cannot go under itself or its own subtree.
    for (const Node* n = &newParent; n; n = n->parent_) {
        if (n == this) return;
    }
    // The world pose has to be read while the old parent is still linked; afterwards these calls
    // would answer for the new one.
    const Vec3 worldPos = WorldPosition();
    const Vec3 worldEuler = WorldEuler();
    const Vec3 worldScale = LossyScale();

    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    // Ownership is held in a local while the node is in neither list, so erasing the emptied slot
    // does not destroy it.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    newParent.children_.push_back(std::move(self));
    parent_ = &newParent;

    if (keepWorldPose) {
        SetWorldPosition(worldPos);
        SetWorldEuler(worldEuler);
        const Vec3 ps = newParent.LossyScale();
        // A parent scale of 0 cannot be undone, so the world value is kept as it is. Otherwise
        // world scale 6 under a parent of 2 gives local scale 3.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale = {divide(worldScale.x, ps.x), divide(worldScale.y, ps.y),
                      divide(worldScale.z, ps.z)};
    }
}

Node* Node::Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Node* Node::Find(const std::string& childName) const {
    for (const auto& c : children_) {
        if (c->name_ == childName) return c.get();
    }
    return nullptr;
}

void Node::DestroyChildren() {
    // Detach first: a child's destruction never sees a half-emptied sibling list.
    std::vector<std::unique_ptr<Node>> doomed;
    doomed.swap(children_);
    doomed.clear();
}

void Node::Destroy() {
    if (!parent_) return;  // the roots belong to the engine
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    // This object ends here, so no member may be touched after this line.
    self.reset();
}

Mat4 Node::LocalMatrix() const {
    return Mat4::TRS(localPosition, localEuler, localScale);
}

Mat4 Node::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Node::WorldPosition() const {
    return parent_ ? parent_->WorldMatrix().TransformPoint(localPosition) : localPosition;
}

void Node::SetWorldPosition(const Vec3& p) {
    // Under a parent whose matrix cannot be inverted, the inverse is identity and the world point
    // is stored unchanged as the local one.
    localPosition = parent_ ? parent_->WorldMatrix().Inverse().TransformPoint(p) : p;
}

void Node::SetWorldZ(float z) {
    Vec3 p = WorldPosition();
    p.z = z;
    SetWorldPosition(p);
}

Vec3 Node::WorldEuler() const {
    Vec3 e = localEuler;
    for (const Node* n = parent_; n; n = n->parent_) e = e + n->localEuler;
    return e;
}

void Node::SetWorldEuler(const Vec3& e) {
    // With parents adding up to 30 degrees about z, a wanted 45 is stored as 15.
    localEuler = parent_ ? e - parent_->WorldEuler() : e;
}

Vec3 Node::LossyScale() const {
    Vec3 s = localScale;
    for (const Node* n = parent_; n; n = n->parent_) {
        s = {s.x * n->localScale.x, s.y * n->localScale.y, s.z * n->localScale.z};
    }
    return s;
}

float Node::Alpha() const {
    if (sprite) return sprite->tint.a;
    if (text) return text->color.a;
    return 1;
}

void Node::SetAlpha(float a) {
    // Writes to both parts when both exist, while reading the opacity prefers the sprite.
    if (sprite) sprite->tint.a = a;
    if (text) text->color.a = a;
}

}  // namespace platform
