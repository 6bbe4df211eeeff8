#pragma once
// The per-pixel arithmetic of the software rasteriser, shared by its span kernels: bilinear
// filtering of tiled textures, tints and source-over blending of premultiplied RGBA32. The
// SIMD kernels compute exactly these values, lanes at a time, and fall back to these helpers
// where a sample leaves the texture.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/sdl/soft_raster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::raster {

static_assert(std::endian::native == std::endian::little,
              "texels are read as R in the low byte and alpha in the high byte");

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
// (b[0], b[1]) with weights 0..255 across and down: first down, then across, each step
// rounded down in 16 bits (the SIMD kernels do the same).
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
    const uint32_t down0 = Lerp(a[0], b[0], wy), down1 = Lerp(a[1], b[1], wy);
    return Lerp(down0, down1, wx);
#endif
}

// What filtering reads of a texture, copied out of it so the loops keep it in registers.
struct Texels {
    const uint32_t* tiles = nullptr;
    const uint32_t* colours = nullptr;  // RasterTexture::TileColours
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
        // A tile of one colour: every filtered value in it is that colour.
        if (t.colours[index] != RasterTexture::kMixedTile) return t.colours[index];
        const uint32_t* a = t.Tile(index) + (y & mask) * RasterTexture::kTileRow + (x & mask);
        const uint32_t* b = a + RasterTexture::kTileRow;
        // Flat areas (most of a card's face) need no filtering.
        if (a[0] == a[1] && b[0] == b[1] && a[0] == b[0]) return a[0];
        return Filter2x2(a, b, wx, wy);
    }
    const int xA = std::clamp(x, 0, t.uMax), xB = std::clamp(x + 1, 0, t.uMax);
    const int yA = std::clamp(y, 0, t.vMax), yB = std::clamp(y + 1, 0, t.vMax);
    return Lerp(Lerp(*t.At(xA, yA), *t.At(xB, yA), wx), Lerp(*t.At(xA, yB), *t.At(xB, yB), wx), wy);
}

// What one quad needs for its spans.
struct SpanPaint {
    const RasterTexture* texture = nullptr;
    Texels texels;
    int32_t du = 0, dv = 0;  // texel steps per pixel, 16.16
    uint32_t factor[4] = {255, 255, 255, 255};
    uint32_t solid = 0;
    bool plainTint = true;
};

// One filtered, tinted texel of the quad: what a pixel of its span is blended with.
TARABEL_INLINE uint32_t Sample(const SpanPaint& p, int32_t u, int32_t v) {
    const uint32_t s = Bilinear(p.texels, u, v);
    return p.plainTint ? s : Tint(s, p.factor);
}

// Paints n pixels from dst, the texture sampled from (u, v) on, stepping (du, dv) a pixel.
using SpanPainter = void (*)(const SpanPaint& p, uint32_t* dst, int n, int32_t u, int32_t v);

void PaintSpanScalar(const SpanPaint& p, uint32_t* dst, int n, int32_t u, int32_t v);
void PaintSpanAvx2(const SpanPaint& p, uint32_t* dst, int n, int32_t u, int32_t v);
void PaintSpanAvx512(const SpanPaint& p, uint32_t* dst, int n, int32_t u, int32_t v);

}  // namespace platform::raster
