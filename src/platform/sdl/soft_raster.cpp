#include "platform/sdl/soft_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

static_assert(std::endian::native == std::endian::little,
              "texels are read as R in the low byte and alpha in the high byte");

constexpr uint32_t kBlack = 0xFF000000u;

// p * f / 255 on all four 8-bit channels at once, rounded.
inline uint32_t Scale(uint32_t p, uint32_t f) {
    uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

inline uint32_t Channel(uint32_t p, int shift, uint32_t f) {
    return ((((p >> shift) & 0xFFu) * f + 127) / 255) << shift;
}

// Each channel by its own factor: a tint.
inline uint32_t Tint(uint32_t p, const uint32_t f[4]) {
    return Channel(p, 0, f[0]) | Channel(p, 8, f[1]) | Channel(p, 16, f[2]) | Channel(p, 24, f[3]);
}

// Source-over with a premultiplied source.
inline void Blend(uint32_t& dst, uint32_t src) {
    const uint32_t a = src >> 24;
    if (a == 255) {
        dst = src;
    } else if (a != 0) {
        dst = src + Scale(dst, 255 - a);
    }
}

// a + (b - a) * w / 256 on all four channels at once.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb =
        (((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t ag =
        ((((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

struct Texels {
    const uint32_t* texels;
    int width, uMax, vMax;
};

// Filters between two adjacent texels of an upper row (a[0], a[1]) and of the row below
// (b[0], b[1]) with weights 0..255 across and down.
inline uint32_t Filter2x2(const uint32_t* a, const uint32_t* b, uint32_t wx, uint32_t wy) {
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

// The texture at 16.16 texel coordinates (relative to texel centres), filtered between the
// four nearest texels; the edges repeat outwards.
inline uint32_t Bilinear(const Texels& t, int32_t u, int32_t v) {
    const int x = u >> 16, y = v >> 16;
    const uint32_t wx = (uint32_t(u) >> 8) & 0xFFu, wy = (uint32_t(v) >> 8) & 0xFFu;
    if (x >= 0 && y >= 0 && x < t.uMax && y < t.vMax) {
        const uint32_t* a = t.texels + size_t(y) * size_t(t.width) + size_t(x);
        return Filter2x2(a, a + t.width, wx, wy);
    }
    const int xA = std::clamp(x, 0, t.uMax), xB = std::clamp(x + 1, 0, t.uMax);
    const int yA = std::clamp(y, 0, t.vMax), yB = std::clamp(y + 1, 0, t.vMax);
    const uint32_t* a = t.texels + size_t(yA) * size_t(t.width);
    const uint32_t* b = t.texels + size_t(yB) * size_t(t.width);
    return Lerp(Lerp(a[xA], a[xB], wx), Lerp(b[xA], b[xB], wx), wy);
}

// Narrows [lo, hi] to the x where v + d * x lies in [0, 1].
inline void Narrow(float v, float d, float& lo, float& hi) {
    if (std::abs(d) < 1e-12f) {
        if (v < 0 || v > 1) hi = lo - 1;
        return;
    }
    float a = -v / d, b = (1 - v) / d;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

}  // namespace

void Premultiply(std::vector<uint32_t>& texels) {
    for (uint32_t& t : texels) {
        const uint32_t a = t >> 24;
        if (a == 255) continue;
        t = (Scale(t, a) & 0x00FFFFFFu) | (a << 24);
    }
}

void ClearRows(const RasterTarget& t, int rowBegin, int rowEnd) {
    for (int y = std::max(0, rowBegin); y < std::min(t.height, rowEnd); ++y) {
        std::fill_n(t.pixels + size_t(y) * t.stride, t.width, kBlack);
    }
}

void FillQuad(const RasterTarget& t, int rowBegin, int rowEnd, const RasterQuad& q) {
    const PixelPoint& c0 = q.corners[0];
    const float ex = q.corners[1].x - c0.x, ey = q.corners[1].y - c0.y;  // along u
    const float fx = q.corners[3].x - c0.x, fy = q.corners[3].y - c0.y;  // along v
    const float det = ex * fy - ey * fx;
    if (std::abs(det) < 1e-3f) return;  // edge-on: nothing to see
    if (q.color.a == 0) return;
    // Pixel -> (s, t) in the quad's unit square.
    const float sdx = fy / det, sdy = -fx / det, tdx = -ey / det, tdy = ex / det;

    float minY = c0.y, maxY = c0.y, minX = c0.x, maxX = c0.x;
    for (const PixelPoint& p : q.corners) {
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    }
    const int y0 = std::max({rowBegin, 0, int(std::floor(minY))});
    const int y1 = std::min({rowEnd, t.height, int(std::ceil(maxY)) + 1});
    const float xLo = std::max(0.0f, std::floor(minX)), xHi = std::min(float(t.width - 1), maxX);
    if (y0 >= y1 || xLo > xHi) return;

    // The colour, premultiplied, as channel factors.
    const uint32_t ca = q.color.a;
    const uint32_t f[4] = {(q.color.r * ca + 127) / 255, (q.color.g * ca + 127) / 255,
                           (q.color.b * ca + 127) / 255, ca};
    const bool plainTint = f[0] == 255 && f[1] == 255 && f[2] == 255 && f[3] == 255;
    const uint32_t solid = f[0] | (f[1] << 8) | (f[2] << 16) | (f[3] << 24);

    const RasterTexture* tex = q.texture;
    const int tw = tex ? tex->width : 1, th = tex ? tex->height : 1;
    if (tex && (tw <= 0 || th <= 0 || tex->texels.size() < size_t(tw) * th)) return;
    // Texel coordinates in 16.16 fixed point.
    const float fixU = 65536.0f * float(tw), fixV = 65536.0f * float(th);
    const int32_t du = int32_t(sdx * fixU), dv = int32_t(tdx * fixV);  // per pixel along x

    for (int y = y0; y < y1; ++y) {
        const float py = float(y) + 0.5f - c0.y;
        // (s, t) at the centre of pixel x is sRow + sdx * x.
        const float sRow = sdx * (0.5f - c0.x) + sdy * py;
        const float tRow = tdx * (0.5f - c0.x) + tdy * py;
        float lo = xLo, hi = xHi;
        Narrow(sRow, sdx, lo, hi);
        Narrow(tRow, tdx, lo, hi);
        const int xa = std::max(0, int(std::ceil(lo)));
        const int xb = std::min(t.width - 1, int(std::floor(hi)));
        if (xa > xb) continue;
        uint32_t* dst = t.pixels + size_t(y) * t.stride + xa;
        const int n = xb - xa + 1;
        if (!tex) {
            if (f[3] == 255) {
                std::fill_n(dst, n, solid);
            } else {
                for (int i = 0; i < n; ++i) Blend(dst[i], solid);
            }
            continue;
        }
        // Sample points relative to texel centres, for bilinear filtering.
        int32_t u = int32_t((sRow + sdx * float(xa)) * fixU) - 32768;
        int32_t v = int32_t((tRow + tdx * float(xa)) * fixV) - 32768;
        const Texels tx{tex->texels.data(), tw, tw - 1, th - 1};
        if (plainTint) {
            for (int i = 0; i < n; ++i, u += du, v += dv) Blend(dst[i], Bilinear(tx, u, v));
        } else {
            for (int i = 0; i < n; ++i, u += du, v += dv)
                Blend(dst[i], Tint(Bilinear(tx, u, v), f));
        }
    }
}

}  // namespace platform
