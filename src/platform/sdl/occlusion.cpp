#include "platform/sdl/occlusion.h"

#include <algorithm>
#include <cmath>

namespace platform {

void OcclusionGrid::Build(int width, int height, const std::vector<RasterQuad>& quads) {
    columns_ = (width + kTileWidth - 1) / kTileWidth;
    rows_ = (height + kTileHeight - 1) / kTileHeight;
    hider_.assign(size_t(columns_) * size_t(rows_), -1);
    hidden_ = 0;
    // Nearest first, so each tile keeps the nearest quad that hides it.
    for (int i = int(quads.size()) - 1; i >= 0; --i) {
        const RasterQuad& q = quads[size_t(i)];
        if (q.color.a != 255) continue;
        const UnitRect o = q.texture ? q.texture->opaque : UnitRect{};
        if (o.Empty()) continue;
        const QuadMap m = QuadMap::Of(q);
        if (!m.valid) continue;

        const PixelPoint& c0 = q.corners[0];
        const float ex = q.corners[1].x - c0.x, ey = q.corners[1].y - c0.y;
        const float fx = q.corners[3].x - c0.x, fy = q.corners[3].y - c0.y;
        float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
        for (float s : {o.s0, o.s1}) {
            for (float t : {o.t0, o.t1}) {
                const float x = c0.x + s * ex + t * fx, y = c0.y + s * ey + t * fy;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        const int cx0 = std::max(0, int(std::floor(minX)) / kTileWidth);
        const int cx1 = std::min(columns_ - 1, int(std::ceil(maxX)) / kTileWidth);
        const int cy0 = std::max(0, int(std::floor(minY)) / kTileHeight);
        const int cy1 = std::min(rows_ - 1, int(std::ceil(maxY)) / kTileHeight);
        auto inside = [&](float px, float py) {
            float s, t;
            m.At(px, py, s, t);
            return s >= o.s0 && s <= o.s1 && t >= o.t0 && t <= o.t1;
        };
        for (int ty = cy0; ty <= cy1; ++ty) {
            for (int tx = cx0; tx <= cx1; ++tx) {
                int& hider = hider_[size_t(ty) * size_t(columns_) + size_t(tx)];
                if (hider >= 0) continue;  // a nearer quad hides it already
                // The opaque part is a parallelogram, so holding the centres of the tile's
                // corner pixels means holding every pixel of the tile.
                const float x0 = float(tx * kTileWidth) + 0.5f, x1 = x0 + kTileWidth - 1;
                const float y0 = float(ty * kTileHeight) + 0.5f, y1 = y0 + kTileHeight - 1;
                if (inside(x0, y0) && inside(x1, y0) && inside(x0, y1) && inside(x1, y1)) {
                    hider = i;
                    ++hidden_;
                }
            }
        }
    }
}

}  // namespace platform
