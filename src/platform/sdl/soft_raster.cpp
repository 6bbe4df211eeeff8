/*
 * Prepares textures for fast sampling and paints quads row by row into a pixel buffer. SetTexels
 * cuts premultiplied texels into tiles, then Analyse finds the part that shows and a rectangle
 * that is opaque throughout. FillQuad takes a quad's rows and texture steps from QuadRows and
 * paints spans, leaving out tiles that the occlusion grid gives to a nearer quad. It writes only
 * the rows it is given, so separate bands can be painted at once.
 */
#include "platform/sdl/soft_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/occlusion.h"
#include "platform/sdl/quad_rows.h"
#include "platform/sdl/texel_filter.h"

namespace platform {

using namespace raster;

namespace {
constexpr uint32_t kBlack = 0xFF000000u;
}  // namespace

// Corner 2 is not read: corner 0 and the edges to corners 1 and 3 define the parallelogram, and a
// point (s, t) is corner 0 plus s of one edge and t of the other.
PixelBounds PixelBounds::Of(const RasterQuad& q, const UnitRect& part) {
    const PixelPoint& c0 = q.corners[0];
    const float ex = q.corners[1].x - c0.x, ey = q.corners[1].y - c0.y;
    const float fx = q.corners[3].x - c0.x, fy = q.corners[3].y - c0.y;
    PixelBounds b;
    for (float s : {part.s0, part.s1}) {
        for (float t : {part.t0, part.t1}) {
            const float x = c0.x + s * ex + t * fx, y = c0.y + s * ey + t * fy;
            b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
        }
    }
    return b;
}

// Inverts the 2x2 matrix of the two edges. For a quad at (10, 20), 100 wide and 50 high, det is
// 5000, sdx 0.01 and tdy 0.02, so pixel (60, 45) maps to s = 0.5, t = 0.5. A mirrored quad has a
// negative det and still inverts; only its size is tested, which also keeps the division from
// zero.
QuadMap QuadMap::Of(const RasterQuad& q) {
    QuadMap m;
    const PixelPoint& c0 = q.corners[0];
    const float ex = q.corners[1].x - c0.x, ey = q.corners[1].y - c0.y;  // along s
    const float fx = q.corners[3].x - c0.x, fy = q.corners[3].y - c0.y;  // along t
    const float det = ex * fy - ey * fx;
    if (std::abs(det) < 1e-3f) return m;  // edge-on: nothing to see
    m.valid = true;
    m.origin = c0;
    m.sdx = fy / det, m.sdy = -fx / det, m.tdx = -ey / det, m.tdy = ex / det;
    return m;
}

void Premultiply(std::vector<uint32_t>& texels) {
    for (uint32_t& t : texels) {
        const uint32_t a = t >> 24;
        if (a == 255) continue;
        // Scale changes the alpha byte along with the colours, so the original alpha is put back.
        t = (Scale(t, a) & 0x00FFFFFFu) | (a << 24);
    }
}

void RasterTexture::SetTexels(int w, int h, const std::vector<uint32_t>& texels) {
    width = w;
    height = h;
    tiles_.clear();
    uniform_.clear();
    colours_.clear();
    tilesX_ = 0;
    // An inverted rectangle, which counts as empty. With the tiles cleared too, bad sizes or too
    // few texels leave an empty texture rather than the old one.
    visible = {1, 1, 0, 0};
    opaque = {0, 0, 0, 0};
    if (w <= 0 || h <= 0 || texels.size() < size_t(w) * size_t(h)) return;
    // Rounded up: a width of 20 gives two tiles, the second holding columns 16 to 19 and then
    // column 19 repeated.
    tilesX_ = (w + kTile - 1) / kTile;
    const int tilesY = (h + kTile - 1) / kTile;
    tiles_.resize(size_t(tilesX_) * size_t(tilesY) * kTileTexels);
    uniform_.resize(size_t(tilesX_) * size_t(tilesY));
    colours_.resize(uniform_.size());
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX_; ++tx) {
            uint32_t* out = &tiles_[TileIndex(tx, ty) * kTileTexels];
            // Past the texture's last row and column the edge repeats, as filtering clamps.
            for (int j = 0; j < kTileRow; ++j) {
                const int y = std::min(h - 1, ty * kTile + j);
                for (int i = 0; i < kTileRow; ++i) {
                    out[j * kTileRow + i] =
                        texels[size_t(y) * size_t(w) + size_t(std::min(w - 1, tx * kTile + i))];
                }
            }
            const size_t index = TileIndex(tx, ty);
            // The borrowed neighbour row and column are compared too, so a sample between two
            // tiles also sees one colour.
            uniform_[index] =
                std::all_of(out, out + kTileTexels, [&](uint32_t t) { return t == out[0]; });
            colours_[index] = uniform_[index] ? out[0] : kMixedTile;
        }
    }
    Analyse(texels);
}

void RasterTexture::Analyse(const std::vector<uint32_t>& texels) {
    const int w = width, h = height;
    auto alpha = [&](int x, int y) { return texels[size_t(y) * size_t(w) + size_t(x)] >> 24; };

    // Rows whose middle texel is not opaque keep left = w and right = -1, which makes the common
    // run of a band containing them empty.
    int minX = w, maxX = -1, minY = h, maxY = -1;
    // Per row, the opaque run through the middle column.
    std::vector<int> left(size_t(h), w), right(size_t(h), -1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (alpha(x, y) == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        const int mid = w / 2;
        if (alpha(mid, y) != 255) continue;
        int l = mid, r = mid;
        while (l > 0 && alpha(l - 1, y) == 255) --l;
        while (r < w - 1 && alpha(r + 1, y) == 255) ++r;
        left[size_t(y)] = l, right[size_t(y)] = r;
    }
    if (maxX < 0) return;  // nothing visible at all
    // One texel of margin: bilinear filtering reaches half a texel out.
    visible = {float(std::max(0, minX - 1)) / float(w), float(std::max(0, minY - 1)) / float(h),
               float(std::min(w, maxX + 2)) / float(w), float(std::min(h, maxY + 2)) / float(h)};

    // The largest band of rows [k, h - k) whose common opaque run is widest by area: the
    // rounded corners of a card cost a few rows and columns.
    long bestArea = 0;
    // Take 70 by 100 texels with corners cut 5 deep: k = 0 gives a run of 60 by 100 rows, 6000,
    // while k = 5 gives 70 by 90, 6300, and wins. Below 4 rows the loop does not run and opaque
    // stays empty.
    for (int k = 0; k < h / 4; ++k) {
        int l = 0, r = w - 1;
        for (int y = k; y < h - k && l <= r; ++y) {
            l = std::max(l, left[size_t(y)]);
            r = std::min(r, right[size_t(y)]);
        }
        const long area = long(r - l + 1) * long(h - 2 * k);
        if (r >= l && area > bestArea) {
            bestArea = area;
            // Inset by one texel more, for the filter's reach.
            opaque = {float(l + 1) / float(w), float(k + 1) / float(h), float(r) / float(w),
                      float(h - k - 1) / float(h)};
        }
    }
}

// Rows are clamped to the target, and only width pixels are written in each, so a target narrowed
// to some columns keeps its neighbours.
void ClearRows(const RasterTarget& t, int rowBegin, int rowEnd) {
    for (int y = std::max(0, rowBegin); y < std::min(t.height, rowEnd); ++y) {
        std::fill_n(t.pixels + size_t(y) * t.stride, t.width, kBlack);
    }
}

void FillQuad(const RasterTarget& t, int rowBegin, int rowEnd, const RasterQuad& q,
              const OcclusionGrid* occlusion, int index) {
    QuadRows r;
    if (!r.Of(q, t.width, t.height)) return;
    const SpanPaint& p = r.paint;
    const int y0 = std::max(rowBegin, r.y0), y1 = std::min(rowEnd, r.y1);
    for (int y = y0; y < y1; ++y) {
        int xa, xb;
        int32_t u0, v0;
        if (!r.Row(y, t.width, xa, xb, u0, v0)) continue;
        uint32_t* row = t.pixels + size_t(y) * t.stride;
        r.Prefetch(xb - xa, u0, v0);
        if (!occlusion) {
            PaintSpanScalar(p, row + xa, xb - xa + 1, u0, v0);
            continue;
        }
        // Paint the runs of tiles that no nearer quad hides.
        const int* hider = occlusion->Row(y);
        constexpr int kTile = OcclusionGrid::kTileWidth;
        for (int x = xa; x <= xb;) {
            const int tileEnd = std::min(xb, (x / kTile + 1) * kTile - 1);
            // Only a higher index, a quad drawn later, hides this one; a tile marked with the
            // quad's own index is still painted.
            if (hider[x / kTile] > index) {
                x = tileEnd + 1;
                continue;
            }
            int end = tileEnd;
            // Joins neighbouring visible tiles into one run, a tile at a time, so that the painter
            // is called once for them. xb is the last pixel itself, hence the + 1 in the lengths.
            while (end < xb && hider[(end + 1) / kTile] <= index) {
                end = std::min(xb, end + kTile);
            }
            // u0 and v0 belong to xa, so a run that starts later moves k steps along the texture,
            // counting the hidden pixels it jumped.
            const int32_t k = x - xa;
            PaintSpanScalar(p, row + x, end - x + 1, u0 + p.du * k, v0 + p.dv * k);
            x = end + 1;
        }
    }
}

}  // namespace platform
