#include "platform/sdl/span_raster.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Pixels [begin, end] of a row.
struct Interval {
    int begin, end;
};

// A part of one quad's row to paint: pixels [begin, end], the row's sample at pixel xa.
struct Piece {
    const raster::QuadRows* quad;
    int begin, end, xa;
    int32_t u0, v0;
};

// Adds [a, b] to the sorted, disjoint intervals, merging what touches.
void Cover(std::vector<Interval>& covered, int a, int b) {
    auto it = covered.begin();
    while (it != covered.end() && it->end + 1 < a) ++it;
    auto last = it;
    while (last != covered.end() && last->begin <= b + 1) {
        a = std::min(a, last->begin);
        b = std::max(b, last->end);
        ++last;
    }
    it = covered.erase(it, last);
    covered.insert(it, Interval{a, b});
}

}  // namespace

void SpanRaster::Prepare(const std::vector<RasterQuad>& quads, size_t first, int width,
                         int height) {
    quads_.clear();
    painted_ = 0;
    for (size_t i = first; i < quads.size(); ++i) {
        raster::QuadRows q;
        if (q.Of(quads[i], width, height)) quads_.push_back(q);
    }
}

void SpanRaster::DrawRows(const RasterTarget& target, int rowBegin, int rowEnd, int left, int right,
                          const Under& under, raster::SpanPainter paint) const {
    rowBegin = std::max(rowBegin, 0);
    rowEnd = std::min(rowEnd, target.height);
    left = std::max(left, 0);
    right = std::min(right, target.width);
    if (rowBegin >= rowEnd || left >= right) return;
    // The quads reaching these rows, nearest first.
    std::vector<const raster::QuadRows*> near;
    for (auto it = quads_.rbegin(); it != quads_.rend(); ++it) {
        if (it->y0 < rowEnd && it->y1 > rowBegin) near.push_back(&*it);
    }
    std::vector<Interval> covered;
    std::vector<Piece> pieces;
    long painted = 0;
    for (int y = rowBegin; y < rowEnd; ++y) {
        covered.clear();
        pieces.clear();
        for (const raster::QuadRows* q : near) {
            if (y < q->y0 || y >= q->y1) continue;
            int xa, xb;
            int32_t u0, v0;
            if (!q->Row(y, target.width, xa, xb, u0, v0)) continue;
            const int a = std::max(xa, left), b = std::min(xb, right - 1);
            if (a > b) continue;
            int x = a;
            for (const Interval& c : covered) {
                if (c.end < x) continue;
                if (c.begin > b) break;
                if (c.begin > x) pieces.push_back({q, x, c.begin - 1, xa, u0, v0});
                x = c.end + 1;
                if (x > b) break;
            }
            if (x <= b) pieces.push_back({q, x, b, xa, u0, v0});
            int oa, ob;
            if (q->OpaqueRow(y, target.width, oa, ob)) {
                oa = std::max(oa, a);
                ob = std::min(ob, b);
                if (oa <= ob) Cover(covered, oa, ob);
            }
            // Everything farther is hidden in this row.
            if (covered.size() == 1 && covered[0].begin <= left && covered[0].end >= right - 1)
                break;
        }
        uint32_t* row = target.pixels + size_t(y) * size_t(target.stride);
        if (!under.keep) {
            const uint32_t* from =
                under.pixels ? under.pixels + size_t(y) * size_t(under.stride) : nullptr;
            auto lay = [&](int a, int b) {
                if (a > b) return;
                if (from) {
                    std::memcpy(row + a, from + a, size_t(b - a + 1) * sizeof(uint32_t));
                } else {
                    std::fill(row + a, row + b + 1, 0xFF000000u);
                }
            };
            int x = left;
            for (const Interval& c : covered) {
                lay(x, c.begin - 1);
                x = c.end + 1;
            }
            lay(x, right - 1);
        }
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            const int32_t k = it->begin - it->xa;
            const raster::SpanPaint& p = it->quad->paint;
            const int32_t u = it->u0 + p.du * k, v = it->v0 + p.dv * k;
            const int n = it->end - it->begin + 1;
            it->quad->Prefetch(n - 1, u, v);
            paint(p, row + it->begin, n, u, v);
            painted += n;
        }
    }
    painted_ += painted;
}

}  // namespace platform
