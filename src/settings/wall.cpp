/*
 * Puts static physics boxes just outside the four edges of the camera's view. BuildWalls makes a
 * Wall for each side, and Start places and sizes it from the camera's half-height h and half-width
 * w.
 */
#include "settings/wall.h"

#include "platform/engine.h"
#include "settings/settings_context.h"

namespace {
const char* WallName(Wall::Side side) {
    switch (side) {
        case Wall::Side::Top:
            return "WallTop";
        case Wall::Side::Bottom:
            return "WallBottom";
        case Wall::Side::Left:
            return "WallLeft";
        case Wall::Side::Right:
            return "WallRight";
    }
    return "Wall";
}
}  // namespace

Wall::Wall(SettingsContext& game, platform::Node& parent, Side side)
    : wallSide(side), game_(game), node_(parent.AddChild(WallName(side))) {}

// With h = 5 and w = 8 the top wall is 36 by 10 and a side wall 10 by 30. They overlap at the
// corners, leaving no gap there.
platform::Vec3 Wall::Size(Side side, float h, float w) {
    switch (side) {
        case Side::Top:
        case Side::Bottom:
            return {4 * h + 2 * w, 2 * h, 0};
        case Side::Left:
        case Side::Right:
            return {2 * h, 6 * h, 0};
    }
    return {};
}

// Centres lie half a wall's thickness beyond the edge: with h = 5 the top wall spans y from 5 to
// 15, its inner face on the view's edge.
platform::Vec3 Wall::Position(Side side, float h, float w) {
    switch (side) {
        case Side::Top:
            return {0, 2 * h, 0};
        case Side::Bottom:
            return {0, -2 * h, 0};
        case Side::Left:
            return {-w - h, 0, 0};
        case Side::Right:
            return {w + h, 0, 0};
    }
    return {};
}

void Wall::Start() {
    platform::Engine& engine = game_.engine();
    const float h = engine.camera.HalfHeight();
    const float w = engine.camera.HalfWidth();
    node_.localPosition = Position(wallSide, h, w);
    const platform::Vec3 size = Size(wallSide, h, w);
    const platform::Vec3 half{size.x / 2, size.y / 2, 0};
    // A second Start resizes the body the node already has instead of adding another.
    if (engine.physics.HasBody(node_)) {
        engine.physics.SetBoxSize(node_, half);
    } else {
        engine.physics.AddStaticBox(node_, half);
    }
}

void BuildWalls(SettingsContext& game, platform::Node& parent) {
    for (Wall::Side side :
         {Wall::Side::Top, Wall::Side::Bottom, Wall::Side::Left, Wall::Side::Right}) {
        Wall(game, parent, side).Start();
    }
}
