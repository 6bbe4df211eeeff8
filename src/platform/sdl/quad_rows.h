#pragma once
// A quad made ready for drawing row by row: which rows and pixels it covers and where in its
// texture each pixel samples. Both drawing orders (far to near with the occlusion grid, near
// to far with exact spans) take every pixel's coverage and sample from here, so they give the
// same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/soft_raster.h"
#include "platform/sdl/texel_filter.h"

namespace platform::raster {

// How far ahead of drawing texels are asked for: rows down, and at most how many pixels
// between the asks along a row. A tile is 16 texels across and pictures are loaded at under
// 1.2 texels a pixel, so asking every 12 pixels still asks for every tile on the way; a quad
// at a slant climbs through the tile's texel rows as well, and each ask brings two of them,
// so it asks more often (QuadRows::prefetchStep), but never more than every kPrefetchDensest.
constexpr int kPrefetchRows = 8, kPrefetchStep = 12, kPrefetchDensest = 2;

struct QuadRows {
    QuadMap map;
    UnitRect area;       // the part of the texture that shows
    UnitRect opaque;     // where every pixel comes out opaque; empty when nowhere
    int y0 = 0, y1 = 0;  // the rows [y0, y1) it may cover
    float xLo = 0, xHi = 0;
    float fixU = 0, fixV = 0;        // unit square to 16.16 texels
    int32_t aheadU = 0, aheadV = 0;  // texel steps of kPrefetchRows rows
    int prefetchStep = kPrefetchStep;  // pixels between the asks along a row
    SpanPaint paint;

    // False when the quad draws nothing on a width x height target.
    bool Of(const RasterQuad& q, int width, int height);
    // The pixels [xa, xb] of row y it covers and its sample at xa (16.16, relative to texel
    // centres); false when none.
    TARABEL_INLINE bool Row(int y, int width, int& xa, int& xb, int32_t& u0, int32_t& v0) const;
    // The pixels [xa, xb] of row y whose samples lie in the opaque part; false when none.
    bool OpaqueRow(int y, int width, int& xa, int& xb) const;
    // Asks the memory for the texels of pixels [xa, xb] of row y a few rows before they are
    // drawn: along a slant the processor cannot guess them, and waiting for each costs more
    // than the filtering. (u0, v0) is the sample of row y at pixel xa.
    void Prefetch(int n, int32_t u0, int32_t v0) const;
};

// Narrows [lo, hi] to the x where v + d * x lies in [a, b].
TARABEL_INLINE void Narrow(float v, float d, float a, float b, float& lo, float& hi) {
    if (std::abs(d) < 1e-12f) {
        if (v < a || v > b) hi = lo - 1;
        return;
    }
    float x0 = (a - v) / d, x1 = (b - v) / d;
    if (x0 > x1) std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
}

TARABEL_INLINE bool QuadRows::Row(int y, int width, int& xa, int& xb, int32_t& u0,
                                  int32_t& v0) const {
    // (s, t) at the centre of pixel x of this row is sRow + sdx * x.
    float sRow, tRow;
    map.At(0.5f, float(y) + 0.5f, sRow, tRow);
    float lo = xLo, hi = xHi;
    Narrow(sRow, map.sdx, area.s0, area.s1, lo, hi);
    Narrow(tRow, map.tdx, area.t0, area.t1, lo, hi);
    xa = std::max(0, int(std::ceil(lo)));
    xb = std::min(width - 1, int(std::floor(hi)));
    if (xa > xb) return false;
    // Sample points relative to texel centres, for bilinear filtering.
    u0 = int32_t((sRow + map.sdx * float(xa)) * fixU) - 32768;
    v0 = int32_t((tRow + map.tdx * float(xa)) * fixV) - 32768;
    return true;
}

}  // namespace platform::raster
