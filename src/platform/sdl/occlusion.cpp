/*
 * Divides the output into 32 by 16 pixel tiles and records for each the index of the nearest quad
 * that covers it completely. Build starts the grid afresh from a quad list ordered back to front.
 * HideOutsideColumns then overwrites entries of that grid, so it has to run after Build, which
 * would wipe its marks.
 */
#include "platform/sdl/occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

void OcclusionGrid::Build(int width, int height, const std::vector<RasterQuad>& quads) {
    // Rounds up so a partial tile at the edge gets an entry too: a width of 100 gives (100 + 31) /
    // 32 = 4 columns.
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

        const PixelBounds b = PixelBounds::Of(q, o);
        // These bounds only pick candidate tiles, clamped to the grid; the corner test below
        // decides, so a range slightly too wide does no harm.
        const int cx0 = std::max(0, int(std::floor(b.minX)) / kTileWidth);
        const int cx1 = std::min(columns_ - 1, int(std::ceil(b.maxX)) / kTileWidth);
        const int cy0 = std::max(0, int(std::floor(b.minY)) / kTileHeight);
        const int cy1 = std::min(rows_ - 1, int(std::ceil(b.maxY)) / kTileHeight);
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

void OcclusionGrid::HideOutsideColumns(int rowBegin, int rowEnd, int x0, int x1) {
    // Widens to whole tile rows: rows [20, 40) give ty0 = 1 and ty1 = 55 / 16 = 3, so tile rows 1
    // and 2 are marked.
    const int ty0 = std::max(0, rowBegin / kTileHeight);
    const int ty1 = std::min(rows_, (rowEnd + kTileHeight - 1) / kTileHeight);
    for (int ty = ty0; ty < ty1; ++ty) {
        for (int tx = 0; tx < columns_; ++tx) {
            const int left = tx * kTileWidth, right = left + kTileWidth;
            if (right <= x0 || left >= x1) {
                // The largest int lies above every quad index, so the tile counts as hidden by
                // something nearer than any quad. hidden_ keeps counting only the tiles Build
                // marked.
                hider_[size_t(ty) * size_t(columns_) + size_t(tx)] = std::numeric_limits<int>::max();
            }
        }
    }
}

}  // namespace platform
