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

// A rectangle of window pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest rectangle of the aspect aspectW:aspectH that fits a window of the given size,
// centred in it; the rest of the window is left as bars.
PixelRect FitAspect(int windowW, int windowH, int aspectW, int aspectH);

// A picture standing in a window: maps window pixels to the world through the picture's
// rectangle (a point on a bar lies beyond the picture's edge).
struct WindowView {
    View view;          // the picture's own mapping, its size the rectangle's
    PixelRect picture;  // where the picture stands in the window
    int windowWidth = 0, windowHeight = 0;

    Vec3 ToWorld(float windowX, float windowY) const;
};

}  // namespace platform
