// The span painter with AVX2: eight pixels at a time, each channel in a 16-bit lane, in the
// same steps and roundings as the scalar helpers, so the bytes are the same.
#include <cstdint>

#include "platform/sdl/texel_filter.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace platform::raster {
namespace {

#define TARABEL_AVX2 inline __attribute__((target("avx2"), always_inline))

// (x * wx + y * wy) >> 8 in each 16-bit lane; the sum stays within 16 bits.
TARABEL_AVX2 __m256i Mix(__m256i x, __m256i wx, __m256i y, __m256i wy) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, wx), _mm256_mullo_epi16(y, wy)),
                             8);
}

// A weight 0..255 per 32-bit lane, in both of its 16-bit halves.
TARABEL_AVX2 __m256i Both(__m256i w) {
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

// The filter of one pair of channels (R and B, or G and A) of the four texels.
TARABEL_AVX2 __m256i FilterPair(__m256i a0, __m256i a1, __m256i b0, __m256i b1, __m256i wx,
                                __m256i iwx, __m256i wy, __m256i iwy) {
    return Mix(Mix(a0, iwy, b0, wy), iwx, Mix(a1, iwy, b1, wy), wx);
}

// The same four texels filtered across first, then down: the edge rule of Bilinear.
TARABEL_AVX2 __m256i EdgePair(__m256i a0, __m256i a1, __m256i b0, __m256i b1, __m256i wx,
                              __m256i iwx, __m256i wy, __m256i iwy) {
    return Mix(Mix(a0, iwx, a1, wx), iwy, Mix(b0, iwx, b1, wx), wy);
}

// Where texel (x, y) is stored in the tiles.
TARABEL_AVX2 __m256i Offset(__m256i x, __m256i y, __m256i tilesX) {
    const __m256i tile = _mm256_add_epi32(
        _mm256_mullo_epi32(_mm256_srai_epi32(y, RasterTexture::kTileShift), tilesX),
        _mm256_srai_epi32(x, RasterTexture::kTileShift));
    const __m256i mask = _mm256_set1_epi32(RasterTexture::kTile - 1);
    return _mm256_add_epi32(
        _mm256_mullo_epi32(tile, _mm256_set1_epi32(RasterTexture::kTileTexels)),
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(y, mask),
                                            _mm256_set1_epi32(RasterTexture::kTileRow)),
                         _mm256_and_si256(x, mask)));
}

TARABEL_AVX2 __m256i Clamp(__m256i v, __m256i hi) {
    return _mm256_max_epi32(_mm256_setzero_si256(), _mm256_min_epi32(v, hi));
}

// The texels of eight pixels' rows, each pair side by side read as one 64-bit element: left
// texels into `left`, right ones into `right`.
TARABEL_AVX2 void GatherPairs(const int* row, __m256i off, __m256i& left, __m256i& right) {
    const auto* pairs = reinterpret_cast<const long long*>(row);
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i lo = _mm256_permutevar8x32_epi32(
        _mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(off), 4), order);
    const __m256i hi = _mm256_permutevar8x32_epi32(
        _mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(off, 1), 4), order);
    left = _mm256_permute2x128_si256(lo, hi, 0x20);
    right = _mm256_permute2x128_si256(lo, hi, 0x31);
}

// c * f / 255 rounded, as Channel: (c * f + 127) / 255, the division as a multiply.
TARABEL_AVX2 __m256i TintPair(__m256i c, __m256i f) {
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(c, f), _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

// p * f / 255 rounded, as Scale.
TARABEL_AVX2 __m256i ScalePair(__m256i c, __m256i f) {
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(c, f), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// A quad of one translucent colour over pixels d: src + d * f / 255, as Blend.
TARABEL_AVX2 __m256i OverSolid(__m256i src, __m256i f, __m256i d) {
    const __m256i low = _mm256_set1_epi32(0x00FF00FF);
    return _mm256_add_epi32(
        src, _mm256_or_si256(ScalePair(_mm256_and_si256(d, low), f),
                             _mm256_slli_epi16(ScalePair(_mm256_srli_epi16(d, 8), f), 8)));
}

TARABEL_AVX2 void BlendSolid(uint32_t solid, uint32_t* dst, int n) {
    const __m256i src = _mm256_set1_epi32(int(solid));
    const __m256i f = Both(_mm256_set1_epi32(int(255 - (solid >> 24))));
    int i = 0;
    for (; n - i >= 8; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(at, OverSolid(src, f, _mm256_loadu_si256(at)));
    }
    if (i < n) {
        const __m256i active = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i),
                                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        auto* at = reinterpret_cast<int*>(dst + i);
        _mm256_maskstore_epi32(at, active, OverSolid(src, f, _mm256_maskload_epi32(at, active)));
    }
}

}  // namespace

__attribute__((target("avx2"))) void PaintSpanAvx2(const SpanPaint& p, uint32_t* dst, int n,
                                                   int32_t u, int32_t v) {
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
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(u),
                                 _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(du))));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(v),
                                 _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(dv))));
    const __m256i stepU = _mm256_set1_epi32(int(du * 8)), stepV = _mm256_set1_epi32(int(dv * 8));
    const __m256i uMax = _mm256_set1_epi32(t.uMax), vMax = _mm256_set1_epi32(t.vMax);
    const __m256i tilesX = _mm256_set1_epi32(t.tilesX);
    const __m256i minus1 = _mm256_set1_epi32(-1), low = _mm256_set1_epi32(0x00FF00FF);
    const __m256i byte = _mm256_set1_epi32(0xFF), opaque = _mm256_set1_epi32(255);
    const __m256i mixed = _mm256_set1_epi32(int(RasterTexture::kMixedTile));
    const __m256i fRB = _mm256_set1_epi32(int(p.factor[0] | (p.factor[2] << 16)));
    const __m256i fAG = _mm256_set1_epi32(int(p.factor[1] | (p.factor[3] << 16)));
    const int* base = reinterpret_cast<const int*>(t.tiles);
    constexpr int kRow = RasterTexture::kTileRow;

    for (int i = 0; i < n; i += 8) {
        const __m256i active =
            n - i >= 8 ? minus1 : _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane);
        const __m256i x = _mm256_srai_epi32(U, 16), y = _mm256_srai_epi32(V, 16);
        const __m256i inside = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpgt_epi32(x, minus1), _mm256_cmpgt_epi32(uMax, x)),
            _mm256_and_si256(_mm256_cmpgt_epi32(y, minus1), _mm256_cmpgt_epi32(vMax, y)));
        // Samples whose four texels lie inside the texture filter down first; those off its
        // inner texels repeat the edge and filter across first, as Bilinear does.
        const bool edge = _mm256_movemask_epi8(_mm256_andnot_si256(inside, active)) != 0;
        __m256i a0 = _mm256_setzero_si256(), a1 = a0, b0 = a0, b1 = a0;
        // A sample in a tile of one colour filters to that colour, which the tiles' colour
        // table gives: only the other samples read their four texels, and where every
        // sample lies in such a tile nothing else is read at all.
        __m256i plain = _mm256_setzero_si256(), colour = plain;
        bool flat = false;
        if (!edge) {
            const __m256i tile = _mm256_and_si256(
                active,
                _mm256_add_epi32(
                    _mm256_mullo_epi32(_mm256_srai_epi32(y, RasterTexture::kTileShift), tilesX),
                    _mm256_srai_epi32(x, RasterTexture::kTileShift)));
            colour = _mm256_i32gather_epi32(reinterpret_cast<const int*>(t.colours), tile, 4);
            plain = _mm256_andnot_si256(_mm256_cmpeq_epi32(colour, mixed), active);
            flat = _mm256_movemask_epi8(_mm256_xor_si256(plain, active)) == 0;
            if (flat) a0 = colour;
        }
        if (!flat && !edge) {
            // Lanes past the span, and those that took their tile's colour, read the
            // texture's first texels instead of wherever.
            const __m256i off =
                _mm256_andnot_si256(plain, _mm256_and_si256(Offset(x, y, tilesX), active));
            GatherPairs(base, off, a0, a1);
            GatherPairs(base + kRow, off, b0, b1);
        } else if (edge) {
            const __m256i one = _mm256_set1_epi32(1);
            const __m256i xa = Clamp(x, uMax), xb = Clamp(_mm256_add_epi32(x, one), uMax);
            const __m256i ya = Clamp(y, vMax), yb = Clamp(_mm256_add_epi32(y, one), vMax);
            a0 = _mm256_i32gather_epi32(base, _mm256_and_si256(Offset(xa, ya, tilesX), active), 4);
            a1 = _mm256_i32gather_epi32(base, _mm256_and_si256(Offset(xb, ya, tilesX), active), 4);
            b0 = _mm256_i32gather_epi32(base, _mm256_and_si256(Offset(xa, yb, tilesX), active), 4);
            b1 = _mm256_i32gather_epi32(base, _mm256_and_si256(Offset(xb, yb, tilesX), active), 4);
        }
        {
            __m256i src = a0;
            if (!flat) {
                const __m256i wx = Both(_mm256_and_si256(_mm256_srli_epi32(U, 8), byte));
                const __m256i wy = Both(_mm256_and_si256(_mm256_srli_epi32(V, 8), byte));
                const __m256i iwx = _mm256_sub_epi32(_mm256_set1_epi32(0x01000100), wx);
                const __m256i iwy = _mm256_sub_epi32(_mm256_set1_epi32(0x01000100), wy);
                const __m256i rb = FilterPair(_mm256_and_si256(a0, low), _mm256_and_si256(a1, low),
                                              _mm256_and_si256(b0, low), _mm256_and_si256(b1, low),
                                              wx, iwx, wy, iwy);
                const __m256i ag = FilterPair(_mm256_srli_epi16(a0, 8), _mm256_srli_epi16(a1, 8),
                                              _mm256_srli_epi16(b0, 8), _mm256_srli_epi16(b1, 8),
                                              wx, iwx, wy, iwy);
                src = _mm256_or_si256(rb, _mm256_slli_epi16(ag, 8));
                if (edge) {
                    const __m256i rbEdge = EdgePair(
                        _mm256_and_si256(a0, low), _mm256_and_si256(a1, low),
                        _mm256_and_si256(b0, low), _mm256_and_si256(b1, low), wx, iwx, wy, iwy);
                    const __m256i agEdge = EdgePair(
                        _mm256_srli_epi16(a0, 8), _mm256_srli_epi16(a1, 8),
                        _mm256_srli_epi16(b0, 8), _mm256_srli_epi16(b1, 8), wx, iwx, wy, iwy);
                    src = _mm256_blendv_epi8(_mm256_or_si256(rbEdge, _mm256_slli_epi16(agEdge, 8)),
                                             src, inside);
                }
                src = _mm256_blendv_epi8(src, colour, plain);
            }
            if (!p.plainTint) {
                src =
                    _mm256_or_si256(TintPair(_mm256_and_si256(src, low), fRB),
                                    _mm256_slli_epi16(TintPair(_mm256_srli_epi16(src, 8), fAG), 8));
            }
            const __m256i a = _mm256_srli_epi32(src, 24);
            const __m256i full = _mm256_cmpeq_epi32(a, opaque);
            __m256i out = src;
            if (_mm256_movemask_epi8(_mm256_andnot_si256(full, active)) != 0) {
                const __m256i d =
                    _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), active);
                const __m256i f = Both(_mm256_sub_epi32(opaque, a));
                const __m256i under =
                    _mm256_or_si256(ScalePair(_mm256_and_si256(d, low), f),
                                    _mm256_slli_epi16(ScalePair(_mm256_srli_epi16(d, 8), f), 8));
                out = _mm256_add_epi32(src, under);
                // A clear sample leaves the pixel as it is.
                out = _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(a, _mm256_setzero_si256()));
            }
            if (n - i >= 8) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
            } else {
                _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), active, out);
            }
        }
        U = _mm256_add_epi32(U, stepU);
        V = _mm256_add_epi32(V, stepV);
    }
}

}  // namespace platform::raster

#endif
