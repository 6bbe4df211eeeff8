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

// A texture of premultiplied RGBA32 texels, kept in square tiles: a card drawn at an angle
// reads its texels along a slant, and in tiles those lie close together in memory, where
// rows of a plain layout put each step on another cache line and often another page. Each
// tile also holds the first column and row of its neighbours, so the four texels filtering
// reads always sit in one tile. A tile of one colour throughout (a card's plain paper, a
// clear margin) is marked so that drawing fills or skips it without filtering; its colour is
// kept in a table of one texel a tile, so that telling and reading it touches a few cache
// lines of the table instead of one line of each tile.
class RasterTexture : public BackendTexture {
  public:
    static constexpr int kTileShift = 4;
    static constexpr int kTile = 1 << kTileShift;  // texels a tile covers across and down
    static constexpr int kTileRow = kTile + 1;     // texels a tile stores across and down
    static constexpr int kTileTexels = kTileRow * kTileRow;
    // What the colour table holds for a tile of several colours: no premultiplied texel has
    // colour without alpha, so no tile of one colour is mistaken for it (a tile whose one
    // colour is this value is kept as mixed, and filtered as such to the same bytes).
    static constexpr uint32_t kMixedTile = 0x00FFFFFFu;

    // Takes premultiplied texels, width * height, top row first; finds the visible and opaque
    // parts.
    void SetTexels(int width, int height, const std::vector<uint32_t>& texels);
    // The texel at (x, y), each inside the texture.
    uint32_t Texel(int x, int y) const {
        constexpr int m = kTile - 1;
        return Tile(x >> kTileShift, y >> kTileShift)[(y & m) * kTileRow + (x & m)];
    }
    // The stored texels of tile (tx, ty), kTileRow across and down.
    const uint32_t* Tile(int tx, int ty) const { return &tiles_[TileIndex(tx, ty) * kTileTexels]; }
    // True when every texel a tile stores is the same.
    bool Uniform(int tx, int ty) const { return uniform_[TileIndex(tx, ty)] != 0; }
    // Per tile, in tile order: its one colour, or kMixedTile.
    const uint32_t* TileColours() const { return colours_.data(); }
    int TilesAcross() const { return tilesX_; }
    bool Empty() const { return tiles_.empty(); }
    // Every stored texel, in storage order (tests compare loads with it).
    const std::vector<uint32_t>& Storage() const { return tiles_; }

    // Where anything shows (alpha > 0): drawing skips the clear margins (a gloss in one
    // corner, a frame's empty middle is not skipped).
    UnitRect visible;
    // A rectangle where every texel is opaque (empty when there is none): what a quad of
    // this texture hides of everything behind it.
    UnitRect opaque{0, 0, 0, 0};

  private:
    size_t TileIndex(int tx, int ty) const { return size_t(ty) * size_t(tilesX_) + size_t(tx); }
    void Analyse(const std::vector<uint32_t>& texels);

    std::vector<uint32_t> tiles_;
    std::vector<uint8_t> uniform_;
    std::vector<uint32_t> colours_;
    int tilesX_ = 0;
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

// Draws the quad's part inside rows [rowBegin, rowEnd). With a grid, tiles that a nearer
// opaque quad covers are skipped; `index` is this quad's place in the drawing order.
void FillQuad(const RasterTarget& target, int rowBegin, int rowEnd, const RasterQuad& quad,
              const OcclusionGrid* occlusion = nullptr, int index = 0);

// Clears rows [rowBegin, rowEnd) to opaque black.
void ClearRows(const RasterTarget& target, int rowBegin, int rowEnd);

}  // namespace platform
