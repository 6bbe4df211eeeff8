#include "platform/sdl/soft_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/sdl/occlusion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

static_assert(std::endian::native == std::endian::little,
              "texels are read as R in the low byte and alpha in the high byte");

constexpr uint32_t kBlack = 0xFF000000u;
// How far ahead of drawing texels are asked for: rows down, and pixels between the asks
// along a row (a tile is 16 texels across, so every tile on the way is asked for).
constexpr int kPrefetchRows = 8, kPrefetchStep = 8;

// The per-pixel helpers must inline into the span loops; GCC at -O2 otherwise keeps the
// filter a call, which costs more than the filtering.
#define TARABEL_INLINE inline __attribute__((always_inline))

// p * f / 255 on all four 8-bit channels at once, rounded.
TARABEL_INLINE uint32_t Scale(uint32_t p, uint32_t f) {
    uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

TARABEL_INLINE uint32_t Channel(uint32_t p, int shift, uint32_t f) {
    return ((((p >> shift) & 0xFFu) * f + 127) / 255) << shift;
}

// Each channel by its own factor: a tint.
TARABEL_INLINE uint32_t Tint(uint32_t p, const uint32_t f[4]) {
    return Channel(p, 0, f[0]) | Channel(p, 8, f[1]) | Channel(p, 16, f[2]) | Channel(p, 24, f[3]);
}

// Source-over with a premultiplied source.
TARABEL_INLINE void Blend(uint32_t& dst, uint32_t src) {
    const uint32_t a = src >> 24;
    if (a == 255) {
        dst = src;
    } else if (a != 0) {
        dst = src + Scale(dst, 255 - a);
    }
}

// a + (b - a) * w / 256 on all four channels at once.
TARABEL_INLINE uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb =
        (((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t ag =
        ((((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// Filters between two adjacent texels of an upper row (a[0], a[1]) and of the row below
// (b[0], b[1]) with weights 0..255 across and down.
TARABEL_INLINE uint32_t Filter2x2(const uint32_t* a, const uint32_t* b, uint32_t wx, uint32_t wy) {
#if defined(__SSE2__)
    // All four channels of both columns at once, in 16-bit lanes: 255 * 256 still fits.
    const __m128i zero = _mm_setzero_si128();
    const __m128i ta =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), zero);
    const __m128i tb =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)), zero);
    const __m128i down =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ta, _mm_set1_epi16(short(256 - wy))),
                                     _mm_mullo_epi16(tb, _mm_set1_epi16(short(wy)))),
                       8);
    const __m128i across = _mm_mullo_epi16(
        down, _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - wx)), _mm_set1_epi16(short(wx))));
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    return Lerp(Lerp(a[0], a[1], wx), Lerp(b[0], b[1], wx), wy);
#endif
}

// What filtering reads of a texture, copied out of it so the loops keep it in registers.
struct Texels {
    const uint32_t* tiles = nullptr;
    const uint8_t* uniform = nullptr;
    int tilesX = 0, uMax = 0, vMax = 0;

    const uint32_t* Tile(size_t index) const { return tiles + index * RasterTexture::kTileTexels; }
    const uint32_t* At(int x, int y) const {
        constexpr int shift = RasterTexture::kTileShift, mask = RasterTexture::kTile - 1;
        return Tile(size_t(y >> shift) * size_t(tilesX) + size_t(x >> shift)) +
               (y & mask) * RasterTexture::kTileRow + (x & mask);
    }
};

// The texture at 16.16 texel coordinates (relative to texel centres), filtered between the
// four nearest texels; the edges repeat outwards.
TARABEL_INLINE uint32_t Bilinear(const Texels& t, int32_t u, int32_t v) {
    constexpr int shift = RasterTexture::kTileShift, mask = RasterTexture::kTile - 1;
    const int x = u >> 16, y = v >> 16;
    const uint32_t wx = (uint32_t(u) >> 8) & 0xFFu, wy = (uint32_t(v) >> 8) & 0xFFu;
    if (x >= 0 && y >= 0 && x < t.uMax && y < t.vMax) {
        const size_t index = size_t(y >> shift) * size_t(t.tilesX) + size_t(x >> shift);
        const uint32_t* tile = t.Tile(index);
        // A tile of one colour: every filtered value in it is that colour.
        if (t.uniform[index]) return tile[0];
        const uint32_t* a = tile + (y & mask) * RasterTexture::kTileRow + (x & mask);
        const uint32_t* b = a + RasterTexture::kTileRow;
        // Flat areas (most of a card's face) need no filtering.
        if (a[0] == a[1] && b[0] == b[1] && a[0] == b[0]) return a[0];
        return Filter2x2(a, b, wx, wy);
    }
    const int xA = std::clamp(x, 0, t.uMax), xB = std::clamp(x + 1, 0, t.uMax);
    const int yA = std::clamp(y, 0, t.vMax), yB = std::clamp(y + 1, 0, t.vMax);
    return Lerp(Lerp(*t.At(xA, yA), *t.At(xB, yA), wx), Lerp(*t.At(xA, yB), *t.At(xB, yB), wx), wy);
}

// Asks the memory for the texels a row of a quad will filter, some rows ahead of drawing it:
// along a slant the processor cannot guess them, and waiting for each costs more than the
// filtering. (u, v) is the row's first sample, the steps those of `step` pixels.
void PrefetchRow(const Texels& t, int n, int32_t u, int32_t v, int32_t du, int32_t dv) {
    for (int i = 0; i <= n; ++i, u += du, v += dv) {
        const uint32_t* a = t.At(std::clamp(u >> 16, 0, t.uMax), std::clamp(v >> 16, 0, t.vMax));
        __builtin_prefetch(a);
        __builtin_prefetch(a + RasterTexture::kTileRow);
    }
}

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

// What one quad needs for its spans.
struct SpanPaint {
    const RasterTexture* texture;
    Texels texels;
    int32_t du, dv;  // texel steps per pixel, 16.16
    uint32_t factor[4];
    uint32_t solid;
    bool plainTint;
};

// n pixels from dst, the texture sampled from (u, v) on.
void PaintSpan(const SpanPaint& p, uint32_t* dst, int n, int32_t u, int32_t v) {
    // Local copies: stores to the pixels could otherwise alias them and force a reload each
    // pixel.
    const Texels t = p.texels;
    const int32_t du = p.du, dv = p.dv;
    const uint32_t factor[4] = {p.factor[0], p.factor[1], p.factor[2], p.factor[3]};
    if (!p.texture) {
        if (p.factor[3] == 255) {
            std::fill_n(dst, n, p.solid);
        } else {
            for (int i = 0; i < n; ++i) Blend(dst[i], p.solid);
        }
    } else if (p.plainTint) {
        for (int i = 0; i < n; ++i, u += du, v += dv) Blend(dst[i], Bilinear(t, u, v));
    } else {
        for (int i = 0; i < n; ++i, u += du, v += dv) {
            Blend(dst[i], Tint(Bilinear(t, u, v), factor));
        }
    }
}

}  // namespace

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
        t = (Scale(t, a) & 0x00FFFFFFu) | (a << 24);
    }
}

void RasterTexture::SetTexels(int w, int h, const std::vector<uint32_t>& texels) {
    width = w;
    height = h;
    tiles_.clear();
    uniform_.clear();
    tilesX_ = 0;
    visible = {1, 1, 0, 0};
    opaque = {0, 0, 0, 0};
    if (w <= 0 || h <= 0 || texels.size() < size_t(w) * size_t(h)) return;
    tilesX_ = (w + kTile - 1) / kTile;
    const int tilesY = (h + kTile - 1) / kTile;
    tiles_.resize(size_t(tilesX_) * size_t(tilesY) * kTileTexels);
    uniform_.resize(size_t(tilesX_) * size_t(tilesY));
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
            uniform_[TileIndex(tx, ty)] =
                std::all_of(out, out + kTileTexels, [&](uint32_t t) { return t == out[0]; });
        }
    }
    Analyse(texels);
}

void RasterTexture::Analyse(const std::vector<uint32_t>& texels) {
    const int w = width, h = height;
    auto alpha = [&](int x, int y) { return texels[size_t(y) * size_t(w) + size_t(x)] >> 24; };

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

void ClearRows(const RasterTarget& t, int rowBegin, int rowEnd) {
    for (int y = std::max(0, rowBegin); y < std::min(t.height, rowEnd); ++y) {
        std::fill_n(t.pixels + size_t(y) * t.stride, t.width, kBlack);
    }
}

void FillQuad(const RasterTarget& t, int rowBegin, int rowEnd, const RasterQuad& q,
              const OcclusionGrid* occlusion, int index) {
    const QuadMap m = QuadMap::Of(q);
    if (!m.valid || q.color.a == 0) return;
    const RasterTexture* tex = q.texture;
    const int tw = tex ? tex->width : 1, th = tex ? tex->height : 1;
    if (tex && (tw <= 0 || th <= 0 || tex->Empty())) return;
    const UnitRect area = tex ? tex->visible : UnitRect{};
    if (area.Empty()) return;

    // Bounds of the visible part on screen.
    const PixelBounds b = PixelBounds::Of(q, area);
    const int y0 = std::max({rowBegin, 0, int(std::floor(b.minY))});
    const int y1 = std::min({rowEnd, t.height, int(std::ceil(b.maxY)) + 1});
    const float xLo = std::max(0.0f, std::floor(b.minX));
    const float xHi = std::min(float(t.width - 1), b.maxX);
    if (y0 >= y1 || xLo > xHi) return;

    SpanPaint p;
    p.texture = tex;
    if (tex)
        p.texels = {tex->Storage().data(), tex->UniformFlags(), tex->TilesAcross(), tw - 1, th - 1};
    // The colour, premultiplied, as channel factors.
    const uint32_t ca = q.color.a;
    p.factor[0] = (q.color.r * ca + 127) / 255;
    p.factor[1] = (q.color.g * ca + 127) / 255;
    p.factor[2] = (q.color.b * ca + 127) / 255;
    p.factor[3] = ca;
    p.plainTint = p.factor[0] == 255 && p.factor[1] == 255 && p.factor[2] == 255 && ca == 255;
    p.solid = p.factor[0] | (p.factor[1] << 8) | (p.factor[2] << 16) | (ca << 24);
    // Texel coordinates in 16.16 fixed point.
    const float fixU = 65536.0f * float(tw), fixV = 65536.0f * float(th);
    p.du = int32_t(m.sdx * fixU);
    p.dv = int32_t(m.tdx * fixV);
    const int32_t aheadU = int32_t(m.sdy * fixU * kPrefetchRows);
    const int32_t aheadV = int32_t(m.tdy * fixV * kPrefetchRows);

    for (int y = y0; y < y1; ++y) {
        // (s, t) at the centre of pixel x of this row is sRow + sdx * x.
        float sRow, tRow;
        m.At(0.5f, float(y) + 0.5f, sRow, tRow);
        float lo = xLo, hi = xHi;
        Narrow(sRow, m.sdx, area.s0, area.s1, lo, hi);
        Narrow(tRow, m.tdx, area.t0, area.t1, lo, hi);
        const int xa = std::max(0, int(std::ceil(lo)));
        const int xb = std::min(t.width - 1, int(std::floor(hi)));
        if (xa > xb) continue;
        uint32_t* row = t.pixels + size_t(y) * t.stride;
        // Sample points relative to texel centres, for bilinear filtering.
        const int32_t u0 = int32_t((sRow + m.sdx * float(xa)) * fixU) - 32768;
        const int32_t v0 = int32_t((tRow + m.tdx * float(xa)) * fixV) - 32768;
        if (tex) {
            PrefetchRow(p.texels, (xb - xa) / kPrefetchStep, u0 + aheadU, v0 + aheadV,
                        kPrefetchStep * p.du, kPrefetchStep * p.dv);
        }
        if (!occlusion) {
            PaintSpan(p, row + xa, xb - xa + 1, u0, v0);
            continue;
        }
        // Paint the runs of tiles that no nearer quad hides.
        const int* hider = occlusion->Row(y);
        constexpr int kTile = OcclusionGrid::kTileWidth;
        for (int x = xa; x <= xb;) {
            const int tileEnd = std::min(xb, (x / kTile + 1) * kTile - 1);
            if (hider[x / kTile] > index) {
                x = tileEnd + 1;
                continue;
            }
            int end = tileEnd;
            while (end < xb && hider[(end + 1) / kTile] <= index) {
                end = std::min(xb, end + kTile);
            }
            const int32_t k = x - xa;
            PaintSpan(p, row + x, end - x + 1, u0 + p.du * k, v0 + p.dv * k);
            x = end + 1;
        }
    }
}

}  // namespace platform
