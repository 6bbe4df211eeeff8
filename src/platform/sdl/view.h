#pragma once
// How world units map onto the pixels of one output (the window, or an offscreen picture):
// an orthographic camera centred on (0, 0) whose half-height fills the output's height; the
// half-width follows from the output's aspect. World y points up, pixel y points down.
#include "platform/math.h"

namespace platform {

struct View {
    float halfHeight = 5;  // world units from the centre to the top edge
    int width = 1280;      // output size in pixels
    int height = 720;

    float PixelsPerUnit() const;
    float HalfWidth() const;
    // World point -> pixel position (z is ignored: the camera is orthographic).
    void ToPixels(const Vec3& world, float& px, float& py) const;
    // Pixel position -> world point on the z = 0 plane.
    Vec3 ToWorld(float px, float py) const;
};

}  // namespace platform
