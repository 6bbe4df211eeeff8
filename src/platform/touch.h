#pragma once
// The touch-gesture layer. The front end feeds pointer events in world units (mouse and touch
// alike); the layer picks the nearest (smallest world z) active node whose touch area is
// enabled and under the pointer. A draggable node gets onPickup, then onDrag every frame
// while the pointer moves it (its world x and y follow the pointer, keeping the grab offset),
// then onDrop; a node whose body is dynamic after the drop is thrown with the pointer's
// velocity. A button gets onDown, onUp and, when released over it, onClick. A touch area with
// no hooks simply swallows the touch (a blocker). A resting mouse hovers: see PointerHover.
#include <optional>
#include <vector>

#include "platform/math.h"

namespace platform {

class Engine;
class Node;

class Touch {
  public:
    explicit Touch(Engine& engine) : engine_(engine) {}

    void PointerDown(Vec3 world);
    void PointerMove(Vec3 world);
    void PointerUp(Vec3 world);
    // A mouse moving with no button held (or leaving the window: nullopt). The node under it
    // is told with onHover, and the cursor shows a hand over an area that asks for one.
    void PointerHover(std::optional<Vec3> world);
    // A wheel or trackpad scroll with the mouse at `world`: handed to the nearest area under
    // it that has an onScroll hook, or to the nearest ancestor of that area that has one.
    void Scroll(Vec3 world, float dx, float dy);
    // Called once a frame by the engine: sends onDrag while the held node moved.
    void Update(float dt);

    // The node under a world point that would receive a press, or null.
    Node* HitTest(Vec3 world) const;
    Node* Held() const { return held_; }
    Node* Hovered() const { return hovered_; }
    bool IsDown() const { return down_; }
    // Where the pointer was last pressed, moved or released, world units.
    Vec3 Pointer() const { return pointer_; }
    // Called when a node dies so the layer never calls into it.
    void Forget(const Node& node);

  private:
    Engine& engine_;
    Node* held_ = nullptr;     // dragged node
    Node* pressed_ = nullptr;  // pressed button
    bool down_ = false;
    bool moved_ = false;
    Vec3 grabOffset_, pointer_, lastPointer_, velocity_;
    Node* watch_ = nullptr;  // the node whose hook is running; cleared if the hook destroys it
    Node* hovered_ = nullptr;
    std::optional<Vec3> hover_;  // where the mouse rests, while it is over the window
    // Finds the node under the resting mouse again (buttons slide under a still mouse).
    void UpdateHover();
    // Moves the held node under the pointer and sends onDrag, if the pointer moved.
    void FollowPointer();
};

}  // namespace platform
