/*
 * Turns an anchor and a pixel distance into the two points a button moves between, its resting
 * place and a place out of view, with Away built on Rest so that the coordinate along the edge
 * stays the same.
 */
#include "menus/move_red_button.h"

namespace {

// Far enough past an edge that a button with its label is out of sight.
constexpr float kBeyond = 2.5f;

}  // namespace

platform::Vec3 MoveRedButton::Rest(float w, float h) const {
    // With h = 5, a distance of 108 gives d = 1, so a Top button rests at y = 4.
    const float d = distanceToEdge * UnitsPerPixel(h);
    switch (anchor) {
        case Anchor::Top:
            return {across, h - d, 0};
        case Anchor::Bottom:
            return {across, -h + d, 0};
        case Anchor::Left:
            return {-w + d, across, 0};
        case Anchor::Right:
            return {w - d, across, 0};
        case Anchor::LeftEdge:
            return {-d, across, 0};
        case Anchor::Center:
        case Anchor::None:
            return {across, 0, 0};
    }
    return {};
}

platform::Vec3 MoveRedButton::Away(float w, float h) const {
    const platform::Vec3 rest = Rest(w, h);
    switch (anchor) {
        case Anchor::Top:
            return {rest.x, h + kBeyond, 0};
        case Anchor::Left:
        case Anchor::LeftEdge:
            return {-w - kBeyond, rest.y, 0};
        case Anchor::Right:
            return {w + kBeyond, rest.y, 0};
        default:
            return {rest.x, -h - kBeyond, 0};
    }
}
