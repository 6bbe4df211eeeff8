// The span painter with AVX-512: sixteen pixels at a time, in the same steps and roundings as
// the scalar helpers (and the AVX2 painter), so the bytes are the same.
#include <cstdint>

#include "platform/sdl/texel_filter.h"

#if defined(__x86_64__)
// GCC 12's own AVX-512 headers warn of their undefined-value helpers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

namespace platform::raster {
namespace {

#define TARABEL_AVX512 inline __attribute__((target("avx512f,avx512bw"), always_inline))

// (x * wx + y * wy) >> 8 in each 16-bit lane; the sum stays within 16 bits.
TARABEL_AVX512 __m512i Mix(__m512i x, __m512i wx, __m512i y, __m512i wy) {
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(x, wx), _mm512_mullo_epi16(y, wy)),
                             8);
}

TARABEL_AVX512 __m512i Both(__m512i w) {
    return _mm512_or_si512(w, _mm512_slli_epi32(w, 16));
}

TARABEL_AVX512 __m512i FilterPair(__m512i a0, __m512i a1, __m512i b0, __m512i b1, __m512i wx,
                                  __m512i iwx, __m512i wy, __m512i iwy) {
    return Mix(Mix(a0, iwy, b0, wy), iwx, Mix(a1, iwy, b1, wy), wx);
}

// The same four texels filtered across first, then down: the edge rule of Bilinear.
TARABEL_AVX512 __m512i EdgePair(__m512i a0, __m512i a1, __m512i b0, __m512i b1, __m512i wx,
                                __m512i iwx, __m512i wy, __m512i iwy) {
    return Mix(Mix(a0, iwx, a1, wx), iwy, Mix(b0, iwx, b1, wx), wy);
}

// Where texel (x, y) is stored in the tiles.
TARABEL_AVX512 __m512i Offset(__m512i x, __m512i y, __m512i tilesX) {
    const __m512i tile = _mm512_add_epi32(
        _mm512_mullo_epi32(_mm512_srai_epi32(y, RasterTexture::kTileShift), tilesX),
        _mm512_srai_epi32(x, RasterTexture::kTileShift));
    const __m512i mask = _mm512_set1_epi32(RasterTexture::kTile - 1);
    return _mm512_add_epi32(
        _mm512_mullo_epi32(tile, _mm512_set1_epi32(RasterTexture::kTileTexels)),
        _mm512_add_epi32(_mm512_mullo_epi32(_mm512_and_si512(y, mask),
                                            _mm512_set1_epi32(RasterTexture::kTileRow)),
                         _mm512_and_si512(x, mask)));
}

TARABEL_AVX512 __m512i Clamp(__m512i v, __m512i hi) {
    return _mm512_max_epi32(_mm512_setzero_si512(), _mm512_min_epi32(v, hi));
}

TARABEL_AVX512 __m512i TintPair(__m512i c, __m512i f) {
    const __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(c, f), _mm512_set1_epi16(127));
    return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(short(0x8081))), 7);
}

TARABEL_AVX512 __m512i ScalePair(__m512i c, __m512i f) {
    const __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(c, f), _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(x, _mm512_srli_epi16(x, 8)), 8);
}

// A quad of one translucent colour over n pixels: src + dst * (255 - a) / 255, as Blend.
TARABEL_AVX512 void BlendSolid(uint32_t solid, uint32_t* dst, int n) {
    const __m512i src = _mm512_set1_epi32(int(solid));
    const __m512i f = Both(_mm512_set1_epi32(int(255 - (solid >> 24))));
    const __m512i low = _mm512_set1_epi32(0x00FF00FF);
    for (int i = 0; i < n; i += 16) {
        const __mmask16 active = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
        const __m512i d = _mm512_maskz_loadu_epi32(active, dst + i);
        const __m512i under =
            _mm512_or_si512(ScalePair(_mm512_and_si512(d, low), f),
                            _mm512_slli_epi16(ScalePair(_mm512_srli_epi16(d, 8), f), 8));
        _mm512_mask_storeu_epi32(dst + i, active, _mm512_add_epi32(src, under));
    }
}

}  // namespace

__attribute__((target("avx512f,avx512bw"))) void PaintSpanAvx512(const SpanPaint& p, uint32_t* dst,
                                                                 int n, int32_t u, int32_t v) {
    if (!p.texture) {
        // A clear colour draws no quad, so a translucent one blends every pixel.
        if (p.factor[3] == 255) {
            PaintSpanScalar(p, dst, n, u, v);
        } else {
            BlendSolid(p.solid, dst, n);
        }
        return;
    }
    const Texels t = p.texels;
    const uint32_t du = uint32_t(p.du), dv = uint32_t(p.dv);
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i U = _mm512_add_epi32(_mm512_set1_epi32(u),
                                 _mm512_mullo_epi32(lane, _mm512_set1_epi32(int(du))));
    __m512i V = _mm512_add_epi32(_mm512_set1_epi32(v),
                                 _mm512_mullo_epi32(lane, _mm512_set1_epi32(int(dv))));
    const __m512i stepU = _mm512_set1_epi32(int(du * 16)), stepV = _mm512_set1_epi32(int(dv * 16));
    const __m512i uMax = _mm512_set1_epi32(t.uMax), vMax = _mm512_set1_epi32(t.vMax);
    const __m512i tilesX = _mm512_set1_epi32(t.tilesX);
    const __m512i minus1 = _mm512_set1_epi32(-1), low = _mm512_set1_epi32(0x00FF00FF);
    const __m512i byte = _mm512_set1_epi32(0xFF), opaque = _mm512_set1_epi32(255);
    const __m512i mixed = _mm512_set1_epi32(int(RasterTexture::kMixedTile));
    const __m512i fRB = _mm512_set1_epi32(int(p.factor[0] | (p.factor[2] << 16)));
    const __m512i fAG = _mm512_set1_epi32(int(p.factor[1] | (p.factor[3] << 16)));
    const int* base = reinterpret_cast<const int*>(t.tiles);
    constexpr int kRow = RasterTexture::kTileRow;

    for (int i = 0; i < n; i += 16) {
        const __mmask16 active = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
        const __m512i x = _mm512_srai_epi32(U, 16), y = _mm512_srai_epi32(V, 16);
        const __mmask16 inside =
            _mm512_cmpgt_epi32_mask(x, minus1) & _mm512_cmpgt_epi32_mask(uMax, x) &
            _mm512_cmpgt_epi32_mask(y, minus1) & _mm512_cmpgt_epi32_mask(vMax, y);
        // Samples whose four texels lie inside the texture filter down first; those off its
        // inner texels repeat the edge and filter across first, as Bilinear does.
        const bool edge = (active & ~inside) != 0;
        __m512i a0 = _mm512_setzero_si512(), a1 = a0, b0 = a0, b1 = a0;
        // A sample in a tile of one colour filters to that colour, which the tiles' colour
        // table gives: only the other samples read their four texels, and where every
        // sample lies in such a tile nothing else is read at all.
        __mmask16 plain = 0;
        __m512i colour = a0;
        if (!edge) {
            const __m512i tile = _mm512_maskz_mov_epi32(
                active,
                _mm512_add_epi32(
                    _mm512_mullo_epi32(_mm512_srai_epi32(y, RasterTexture::kTileShift), tilesX),
                    _mm512_srai_epi32(x, RasterTexture::kTileShift)));
            colour = _mm512_i32gather_epi32(tile, t.colours, 4);
            plain = _mm512_cmpneq_epi32_mask(colour, mixed) & active;
        }
        const bool flat = !edge && plain == active;
        if (flat) a0 = colour;
        if (!flat && !edge) {
            // The two texels side by side in a row are one 64-bit load: half the gathered
            // elements, then split into left and right texels.
            const __mmask16 read = active & ~plain;
            const __m512i off = _mm512_maskz_mov_epi32(read, Offset(x, y, tilesX));
            const __m256i offLo = _mm512_castsi512_si256(off);
            const __m256i offHi = _mm512_extracti64x4_epi64(off, 1);
            const auto* pairs = reinterpret_cast<const long long*>(base);
            const auto* below = reinterpret_cast<const long long*>(base + kRow);
            const __m512i none = _mm512_setzero_si512();
            const auto readLo = __mmask8(read), readHi = __mmask8(read >> 8);
            const __m512i top0 = _mm512_mask_i32gather_epi64(none, readLo, offLo, pairs, 4);
            const __m512i top1 = _mm512_mask_i32gather_epi64(none, readHi, offHi, pairs, 4);
            const __m512i bottom0 = _mm512_mask_i32gather_epi64(none, readLo, offLo, below, 4);
            const __m512i bottom1 = _mm512_mask_i32gather_epi64(none, readHi, offHi, below, 4);
            const __m512i even =
                _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
            const __m512i odd = _mm512_add_epi32(even, _mm512_set1_epi32(1));
            a0 = _mm512_permutex2var_epi32(top0, even, top1);
            a1 = _mm512_permutex2var_epi32(top0, odd, top1);
            b0 = _mm512_permutex2var_epi32(bottom0, even, bottom1);
            b1 = _mm512_permutex2var_epi32(bottom0, odd, bottom1);
        } else if (edge) {
            const __m512i one = _mm512_set1_epi32(1);
            const __m512i xa = Clamp(x, uMax), xb = Clamp(_mm512_add_epi32(x, one), uMax);
            const __m512i ya = Clamp(y, vMax), yb = Clamp(_mm512_add_epi32(y, one), vMax);
            a0 = _mm512_i32gather_epi32(_mm512_maskz_mov_epi32(active, Offset(xa, ya, tilesX)),
                                        base, 4);
            a1 = _mm512_i32gather_epi32(_mm512_maskz_mov_epi32(active, Offset(xb, ya, tilesX)),
                                        base, 4);
            b0 = _mm512_i32gather_epi32(_mm512_maskz_mov_epi32(active, Offset(xa, yb, tilesX)),
                                        base, 4);
            b1 = _mm512_i32gather_epi32(_mm512_maskz_mov_epi32(active, Offset(xb, yb, tilesX)),
                                        base, 4);
        }
        {
            __m512i src = a0;
            if (!flat) {
                const __m512i wx = Both(_mm512_and_si512(_mm512_srli_epi32(U, 8), byte));
                const __m512i wy = Both(_mm512_and_si512(_mm512_srli_epi32(V, 8), byte));
                const __m512i iwx = _mm512_sub_epi32(_mm512_set1_epi32(0x01000100), wx);
                const __m512i iwy = _mm512_sub_epi32(_mm512_set1_epi32(0x01000100), wy);
                const __m512i rb = FilterPair(_mm512_and_si512(a0, low), _mm512_and_si512(a1, low),
                                              _mm512_and_si512(b0, low), _mm512_and_si512(b1, low),
                                              wx, iwx, wy, iwy);
                const __m512i ag = FilterPair(_mm512_srli_epi16(a0, 8), _mm512_srli_epi16(a1, 8),
                                              _mm512_srli_epi16(b0, 8), _mm512_srli_epi16(b1, 8),
                                              wx, iwx, wy, iwy);
                src = _mm512_or_si512(rb, _mm512_slli_epi16(ag, 8));
                if (edge) {
                    const __m512i rbEdge = EdgePair(
                        _mm512_and_si512(a0, low), _mm512_and_si512(a1, low),
                        _mm512_and_si512(b0, low), _mm512_and_si512(b1, low), wx, iwx, wy, iwy);
                    const __m512i agEdge = EdgePair(
                        _mm512_srli_epi16(a0, 8), _mm512_srli_epi16(a1, 8),
                        _mm512_srli_epi16(b0, 8), _mm512_srli_epi16(b1, 8), wx, iwx, wy, iwy);
                    src = _mm512_mask_mov_epi32(
                        _mm512_or_si512(rbEdge, _mm512_slli_epi16(agEdge, 8)), inside, src);
                }
                src = _mm512_mask_mov_epi32(src, plain, colour);
            }
            if (!p.plainTint) {
                src =
                    _mm512_or_si512(TintPair(_mm512_and_si512(src, low), fRB),
                                    _mm512_slli_epi16(TintPair(_mm512_srli_epi16(src, 8), fAG), 8));
            }
            const __m512i a = _mm512_srli_epi32(src, 24);
            const __mmask16 full = _mm512_cmpeq_epi32_mask(a, opaque);
            __m512i out = src;
            if ((active & ~full) != 0) {
                const __m512i d = _mm512_maskz_loadu_epi32(active, dst + i);
                const __m512i f = Both(_mm512_sub_epi32(opaque, a));
                const __m512i under =
                    _mm512_or_si512(ScalePair(_mm512_and_si512(d, low), f),
                                    _mm512_slli_epi16(ScalePair(_mm512_srli_epi16(d, 8), f), 8));
                out = _mm512_add_epi32(src, under);
                // A clear sample leaves the pixel as it is.
                out = _mm512_mask_mov_epi32(out, _mm512_cmpeq_epi32_mask(a, _mm512_setzero_si512()),
                                            d);
            }
            _mm512_mask_storeu_epi32(dst + i, active, out);
        }
        U = _mm512_add_epi32(U, stepU);
        V = _mm512_add_epi32(V, stepV);
    }
}

}  // namespace platform::raster

#pragma GCC diagnostic pop
#endif
