#pragma once
// Where a secondary-menu button rests and where it waits off screen: it keeps a distance,
// in pixels of a 1920 x 1080 reference screen, from the edge its anchor names, so the layout
// holds on any aspect (the distance scales with the screen's height).
#include "platform/math.h"

enum class Anchor { None = 0, Center = 1, Top = 2, Bottom = 3, Left = 4, Right = 5, LeftEdge = 6 };

struct MoveRedButton {
    Anchor anchor = Anchor::None;
    float distanceToEdge = 0;  // reference pixels
    // The other coordinate (y for a side anchor, x for top and bottom) in world units.
    float across = 0;

    // World units per reference pixel, for a view `halfHeight` world units tall.
    static float UnitsPerPixel(float halfHeight) { return 2 * halfHeight / 1080; }

    // In a view of half width w and half height h. LeftEdge rests the distance left of the
    // centre and comes in from the left edge; Center and None rest at `across`, 0.
    platform::Vec3 Rest(float w, float h) const;
    // Past the anchor's edge, out of sight (below the screen for Center and None).
    platform::Vec3 Away(float w, float h) const;
};
