#pragma once
// Our own software rasteriser for the scene's quads. The camera is orthographic and every
// node matrix is affine, so each quad lands on screen as a parallelogram and its texture
// maps affinely: one inverse per quad, then two additions a pixel. Pixels are premultiplied
// RGBA in memory order R, G, B, A (SDL's RGBA32), blended source-over with bilinear filtering.
// Rows can be drawn in separate bands (threads) with results identical to one pass.
#include <cstdint>
#include <vector>

#include "platform/sdl/draw_backend.h"

namespace platform {

class OcclusionGrid;

// A part of a texture in its unit square: s across, t down.
struct UnitRect {
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
    bool Empty() const { return s0 >= s1 || t0 >= t1; }
};

// A texture of premultiplied RGBA32 texels.
class RasterTexture : public BackendTexture {
  public:
    std::vector<uint32_t> texels;  // width * height, top row first
    // Where anything shows (alpha > 0): drawing skips the clear margins (a gloss in one
    // corner, a frame's empty middle is not skipped).
    UnitRect visible;
    // A rectangle where every texel is opaque (empty when there is none): what a quad of
    // this texture hides of everything behind it.
    UnitRect opaque{0, 0, 0, 0};
};

struct RasterQuad {
    PixelPoint corners[4];  // texture top-left, top-right, bottom-right, bottom-left
    const RasterTexture* texture = nullptr;
    Rgba8 color;
};

struct RasterTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // pixels from one row to the next
};

// The inverse of a quad's placement: output pixel -> (s, t) in the quad's unit square.
struct QuadMap {
    bool valid = false;  // false for a quad seen edge-on
    PixelPoint origin;
    float sdx = 0, sdy = 0, tdx = 0, tdy = 0;
    static QuadMap Of(const RasterQuad& q);
    void At(float px, float py, float& s, float& t) const {
        s = sdx * (px - origin.x) + sdy * (py - origin.y);
        t = tdx * (px - origin.x) + tdy * (py - origin.y);
    }
};

// Screen bounds of a part of a quad (the quad is a parallelogram, so the part's four corners
// bound it).
struct PixelBounds {
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    static PixelBounds Of(const RasterQuad& q, const UnitRect& part);
};

// Premultiplies straight-alpha RGBA32 texels in place.
void Premultiply(std::vector<uint32_t>& texels);
// Finds the texture's visible and opaque rectangles.
void Analyse(RasterTexture& texture);

// Draws the quad's part inside rows [rowBegin, rowEnd). With a grid, tiles that a nearer
// opaque quad covers are skipped; `index` is this quad's place in the drawing order.
void FillQuad(const RasterTarget& target, int rowBegin, int rowEnd, const RasterQuad& quad,
              const OcclusionGrid* occlusion = nullptr, int index = 0);

// Clears rows [rowBegin, rowEnd) to opaque black.
void ClearRows(const RasterTarget& target, int rowBegin, int rowEnd);

}  // namespace platform
