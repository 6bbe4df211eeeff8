#pragma once
// Our own software rasteriser for the scene's quads. The camera is orthographic and every
// node matrix is affine, so each quad lands on screen as a parallelogram and its texture
// maps affinely: one inverse per quad, then two additions a pixel. Pixels are premultiplied
// RGBA in memory order R, G, B, A (SDL's RGBA32), blended source-over. Rows can be drawn in
// separate bands (threads) with results identical to one pass.
#include <cstdint>
#include <vector>

#include "platform/sdl/draw_backend.h"

namespace platform {

// A texture of premultiplied RGBA32 texels.
class RasterTexture : public BackendTexture {
  public:
    std::vector<uint32_t> texels;  // width * height, top row first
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

// Premultiplies straight-alpha RGBA32 texels in place.
void Premultiply(std::vector<uint32_t>& texels);

// Draws the quad's part inside rows [rowBegin, rowEnd).
void FillQuad(const RasterTarget& target, int rowBegin, int rowEnd, const RasterQuad& quad);

// Clears rows [rowBegin, rowEnd) to opaque black.
void ClearRows(const RasterTarget& target, int rowBegin, int rowEnd);

}  // namespace platform
