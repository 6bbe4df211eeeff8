#pragma once
// One of the four walls just outside the visible table, so that flying cards bounce off the
// screen's edges. Each is 2H thick (H the camera's half-height, W its half-width).
#include <cstdint>

#include "platform/math.h"

namespace platform {
class Node;
}
class SettingsContext;

class Wall {
  public:
    enum class Side : int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    // Makes the wall's node under `parent`; Start sizes and places it.
    Wall(SettingsContext& game, platform::Node& parent, Side wallSide);

    Side wallSide;

    // Sizes the wall's box collider and places it, in the parent's coordinates.
    void Start();

    platform::Node& node() { return node_; }

    // The full size (width, height) and the position of a wall for a view of half-height h
    // and half-width w.
    static platform::Vec3 Size(Side side, float h, float w);
    static platform::Vec3 Position(Side side, float h, float w);

  private:
    SettingsContext& game_;
    platform::Node& node_;
};

// The four walls around the view, under `parent`, already started.
void BuildWalls(SettingsContext& game, platform::Node& parent);
