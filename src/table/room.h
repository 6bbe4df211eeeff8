#pragma once
// The visible table in world units, and the device's tilt pulling on flying cards. On a
// desktop there is no tilt sensor: the acceleration stays zero unless a front end feeds one.
#include <memory>

#include "platform/math.h"
#include "platform/owned_node.h"

namespace platform {
class Node;
}
class TableContext;

namespace screen {

class Room {
  public:
    explicit Room(TableContext& game);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    bool GravityEnable = false;
    float WorldScreenHeight = 0;           // half-height of the visible table
    float WorldScreenWidth = 0;            // half-width
    platform::Vec3 acceleration{0, 0, 0};  // the device's tilt, in g

    // Half-width and half-height computed from the camera now.
    float Width() const;
    float Height() const;
    void DisableGravity();
    void EnableGravity() { GravityEnable = true; }

  private:
    void Update();

    TableContext& game_;
    platform::OwnedNode owner_;
    platform::Node& node_;
};

}  // namespace screen
