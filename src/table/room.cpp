/*
 * Measures the visible table from the camera and, while gravity is on, turns the tilt into a
 * physics pull each frame. The stored sizes are taken once, at construction; Width() and Height()
 * read the camera anew.
 */
#include "table/room.h"

#include "platform/engine.h"
#include "table/table_context.h"

namespace {
// Tilt in g times this pulls the flying cards.
constexpr float kTiltGravity = 98.1f;
}  // namespace

namespace screen {

Room::Room(TableContext& game) : game_(game), owner_(game.engine().root(), "Room"), node_(*owner_) {
    WorldScreenHeight = Height();
    WorldScreenWidth = Width();
    game.engine().OnFrame(node_, [this](float) { Update(); });
}

Room::~Room() = default;

float Room::Height() const {
    return game_.engine().camera.HalfHeight();
}

float Room::Width() const {
    return game_.engine().camera.HalfWidth();
}

void Room::Update() {
    if (!GravityEnable) return;
    game_.engine().physics.SetGravity(
        {acceleration.x * kTiltGravity, acceleration.y * kTiltGravity, 0});
}

void Room::DisableGravity() {
    // Update() returns early once the flag is off, so the last pull must be zeroed here.
    game_.engine().physics.SetGravity({0, 0, 0});
    GravityEnable = false;
}

}  // namespace screen
