/*
 * Lays a touch area over the whole view and switches it on and off through its node's active
 * state, which also gives Blocking() its answer.
 */
#include "ui/blocker.h"

#include "platform/engine.h"
#include "settings/settings_context.h"

namespace ui {

Blocker::Blocker(SettingsContext& game, platform::Node& parent, float z, float dim)
    : node_(parent, "Blocker") {
    const platform::Camera& camera = game.engine().camera;
    // Wider than any view, so it needs no resizing.
    const platform::Vec3 size{4 * camera.HalfWidth() + 4, 4 * camera.HalfHeight() + 4, 0};
    node_->localPosition = {0, 0, z};
    // At zero the layer has no picture but still gets its touch area below, so it blocks unseen.
    if (dim > 0) {
        node_->sprite = platform::Sprite{.picture = "Menus/Blocker", .size = size};
        node_->SetAlpha(dim);
    }
    platform::TouchArea area;
    area.halfExtents = {size.x / 2, size.y / 2, 0};
    node_->touch = area;
    Block(false);
}

void Blocker::Block(bool on) {
    node_->SetActive(on);
}

bool Blocker::Blocking() const {
    return node_->active();
}

}  // namespace ui
