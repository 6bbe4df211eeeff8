#pragma once
// Scene nodes: a tree of named objects with a local pose, optional picture, text, touch area
// and physics body. A node is owned by its parent; destroying it cancels everything bound to
// it (tweens, routines, frame updates, touch, bodies), so late callbacks never reach it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

class Engine;

enum class HAlign { Left, Center, Right };

// A picture drawn as a double-sided quad centred on the node, `size` world units at scale 1.
struct Sprite {
    std::string picture;  // resource path, e.g. "CardSprites/SpanishDeck/Oros07"; empty: none
    Vec3 size{1, 1, 0};   // width and height in world units at scale 1
    Color tint = Color::White();
    bool visible = true;
};

// A line (or lines, split at '\n') of text centred on the node.
struct Text {
    std::string text;
    float height = 0.5f;  // world units of one line
    Color color = Color::White();
    HAlign align = HAlign::Center;
    bool bold = false;
    bool visible = true;
};

// What a pointer can touch. Cards use a box with the three drag hooks; buttons use `onClick`.
struct TouchArea {
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    Vec3 halfExtents{1, 1, 0};  // box, world units at the node's scale 1
    float radius = 1;           // circle
    bool enabled = true;
    bool draggable = false;  // a card: picked up, dragged and dropped
    std::function<void()> onPickup, onDrag, onDrop;
    std::function<void()> onDown, onUp, onClick;  // a button: down, up, up inside
    // A mouse resting over the area (true) or leaving it (false); no finger hovers.
    std::function<void(bool over)> onHover;
    // The mouse cursor shows a hand while over the area (always over one with onClick).
    bool handCursor = false;
    // A wheel or trackpad scroll over the area (or over a child area without its own hook):
    // steps right and up.
    std::function<void(float dx, float dy)> onScroll;
};

class Node {
  public:
    Node(Engine& engine, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Engine& engine() const { return engine_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Inactive nodes (and their subtrees) are neither drawn nor touched; their tweens run.
    bool active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    bool ActiveInHierarchy() const;

    // --- tree ---
    Node* parent() const { return parent_; }
    // Makes a child; the parent owns it. Returns a reference valid until the child is destroyed.
    Node& AddChild(std::string name);
    // Moves this node under another parent keeping its world pose (or its local pose).
    void SetParent(Node& newParent, bool keepWorldPose = true);
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* Child(size_t index) const;
    Node* Find(const std::string& childName) const;  // direct child by name
    void DestroyChildren();
    // Destroys this node (must have a parent); the reference is dangling afterwards.
    void Destroy();

    // --- pose ---
    Vec3 localPosition{0, 0, 0};
    Vec3 localEuler{0, 0, 0};  // degrees
    Vec3 localScale{1, 1, 1};

    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(const Vec3& p);
    void SetWorldZ(float z);  // the world depth only; x and y stay
    // World rotation as Euler degrees (parent rotations added; exact for the z-only and
    // identity parents the table uses).
    Vec3 WorldEuler() const;
    void SetWorldEuler(const Vec3& e);
    Vec3 LossyScale() const;  // world scale, product of local scales

    // --- components ---
    std::optional<Sprite> sprite;
    std::optional<Text> text;
    std::optional<TouchArea> touch;

    // Opacity of the node's own drawing: the sprite tint's alpha (or the text colour's).
    float Alpha() const;
    void SetAlpha(float a);

    // Identity of this node's lifetime: tweens and routines keep a weak reference and do
    // nothing once the node is gone.
    std::weak_ptr<void> LifeToken() const { return life_; }

  private:
    Engine& engine_;
    std::string name_;
    bool active_ = true;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace platform
