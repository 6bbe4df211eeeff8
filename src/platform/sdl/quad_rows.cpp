/*
 * Works out once per quad what its rows share, then answers for single rows. Of must succeed
 * first: it fills the map, the bounds, the paint and the prefetch steps that Row, OpaqueRow and
 * Prefetch read without checking. Positions along a row are solved in floating point, while texel
 * steps are 16.16 integers.
 */
#include "platform/sdl/quad_rows.h"

namespace platform::raster {

bool QuadRows::Of(const RasterQuad& q, int width, int height) {
    map = QuadMap::Of(q);
    if (!map.valid || q.color.a == 0) return false;
    const RasterTexture* tex = q.texture;
    const int tw = tex ? tex->width : 1, th = tex ? tex->height : 1;
    if (tex && (tw <= 0 || th <= 0 || tex->Empty())) return false;
    area = tex ? tex->visible : UnitRect{};
    if (area.Empty()) return false;
    // A plain quad is opaque throughout when its colour is; a texture where its texels are.
    opaque = q.color.a != 255 ? UnitRect{0, 0, 0, 0} : tex ? tex->opaque : UnitRect{};

    // Bounds of the visible part on screen.
    const PixelBounds b = PixelBounds::Of(q, area);
    // Rounded outwards, so these bounds may take in rows and pixels the quad misses; Row narrows
    // them exactly. y1 is exclusive but xHi inclusive, hence height here and width - 1 there.
    y0 = std::max(0, int(std::floor(b.minY)));
    y1 = std::min(height, int(std::ceil(b.maxY)) + 1);
    xLo = std::max(0.0f, std::floor(b.minX));
    xHi = std::min(float(width - 1), b.maxX);
    if (y0 >= y1 || xLo > xHi) return false;

    paint = SpanPaint{};
    paint.texture = tex;
    if (tex) {
        paint.texels = {tex->Storage().data(), tex->TileColours(), tex->TilesAcross(), tw - 1,
                        th - 1};
    }
    // The colour, premultiplied, as channel factors.
    const uint32_t ca = q.color.a;
    // Adding 127 rounds to nearest: red 200 at alpha 128 gives 25727 / 255 = 100. At alpha 255 the
    // channel is unchanged.
    paint.factor[0] = (q.color.r * ca + 127) / 255;
    paint.factor[1] = (q.color.g * ca + 127) / 255;
    paint.factor[2] = (q.color.b * ca + 127) / 255;
    paint.factor[3] = ca;
    paint.plainTint =
        paint.factor[0] == 255 && paint.factor[1] == 255 && paint.factor[2] == 255 && ca == 255;
    paint.solid = paint.factor[0] | (paint.factor[1] << 8) | (paint.factor[2] << 16) | (ca << 24);
    // Texel coordinates in 16.16 fixed point.
    fixU = 65536.0f * float(tw);
    fixV = 65536.0f * float(th);
    paint.du = int32_t(map.sdx * fixU);
    paint.dv = int32_t(map.tdx * fixV);
    aheadU = int32_t(map.sdy * fixU * kPrefetchRows);
    aheadV = int32_t(map.tdy * fixV * kPrefetchRows);
    // Two texel rows between asks at most.
    const int64_t down = std::abs(int64_t(paint.dv));
    // With dv = 16384, a quarter texel row per pixel, the step is 131072 / 16384 = 8 pixels. A
    // level row has dv = 0 and must skip the division.
    prefetchStep = down > 0 ? int(std::clamp<int64_t>((2 << 16) / down, kPrefetchDensest,
                                                      kPrefetchStep))
                            : kPrefetchStep;
    return true;
}

bool QuadRows::OpaqueRow(int y, int width, int& xa, int& xb) const {
    if (opaque.Empty()) return false;
    float sRow, tRow;
    map.At(0.5f, float(y) + 0.5f, sRow, tRow);
    float lo = xLo, hi = xHi;
    Narrow(sRow, map.sdx, opaque.s0, opaque.s1, lo, hi);
    Narrow(tRow, map.tdx, opaque.t0, opaque.t1, lo, hi);
    // Rounds inwards, so no pixel whose sample falls outside the opaque part is claimed: 3.2 to
    // 7.9 gives pixels 4 to 7.
    xa = std::max(0, int(std::ceil(lo)));
    xb = std::min(width - 1, int(std::floor(hi)));
    return xa <= xb;
}

void QuadRows::Prefetch(int n, int32_t u, int32_t v) const {
    if (!paint.texture) return;
    const Texels& t = paint.texels;
    u += aheadU;
    v += aheadV;
    const int32_t du = prefetchStep * paint.du, dv = prefetchStep * paint.dv;
    for (int i = 0; i <= n / prefetchStep; ++i, u += du, v += dv) {
        constexpr int shift = RasterTexture::kTileShift, mask = RasterTexture::kTile - 1;
        // Looking rows ahead can run past the texture's edge; clamping keeps the tile index within
        // the table.
        const int x = std::clamp(u >> 16, 0, t.uMax), y = std::clamp(v >> 16, 0, t.vMax);
        const size_t index = size_t(y >> shift) * size_t(t.tilesX) + size_t(x >> shift);
        // A tile of one colour is drawn from the colour table alone.
        if (t.colours[index] != RasterTexture::kMixedTile) continue;
        const uint32_t* a = t.Tile(index) + (y & mask) * RasterTexture::kTileRow + (x & mask);
        __builtin_prefetch(a);
        // Bilinear filtering also reads the texel row below.
        __builtin_prefetch(a + RasterTexture::kTileRow);
    }
}

}  // namespace platform::raster
