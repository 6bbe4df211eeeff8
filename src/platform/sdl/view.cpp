#include "platform/sdl/view.h"

namespace platform {

float View::PixelsPerUnit() const {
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

}  // namespace platform
