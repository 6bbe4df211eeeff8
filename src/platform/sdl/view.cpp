/*
 * Converts between world units and pixels, and fits a picture of fixed aspect into a window. Both
 * directions share one scale, so ToWorld undoes ToPixels except for z, which becomes 0.
 */
#include "platform/sdl/view.h"

#include <algorithm>

namespace platform {

float View::PixelsPerUnit() const {
    // 720 pixels at half-height 5 give 72 a unit.
    return float(height) / (2 * halfHeight);
}

float View::HalfWidth() const {
    return halfHeight * float(width) / float(height);
}

void View::ToPixels(const Vec3& world, float& px, float& py) const {
    const float ppu = PixelsPerUnit();
    px = float(width) * 0.5f + world.x * ppu;
    py = float(height) * 0.5f - world.y * ppu;
}

Vec3 View::ToWorld(float px, float py) const {
    const float ppu = PixelsPerUnit();
    return {(px - float(width) * 0.5f) / ppu, (float(height) * 0.5f - py) / ppu, 0};
}

Vec3 WindowView::ToWorld(float windowX, float windowY) const {
    return view.ToWorld(windowX - float(picture.x), windowY - float(picture.y));
}

PixelRect FitAspect(int windowW, int windowH, int aspectW, int aspectH) {
    PixelRect r{0, 0, windowW, windowH};
    if (windowW <= 0 || windowH <= 0 || aspectW <= 0 || aspectH <= 0) return r;
    // Compare windowW / windowH with aspectW / aspectH without rounding.
    const long long wide = static_cast<long long>(windowW) * aspectH;
    const long long tall = static_cast<long long>(windowH) * aspectW;
    // A 1000x500 window at 16:9 compares 9000 with 8000: the width becomes 8000 / 9 = 888 and x
    // 56. At least one pixel remains in a very thin window.
    if (wide > tall) {
        r.w = std::max(1, int(tall / aspectH));
        r.x = (windowW - r.w) / 2;
    } else if (wide < tall) {
        r.h = std::max(1, int(wide / aspectW));
        r.y = (windowH - r.h) / 2;
    }
    return r;
}

}  // namespace platform
