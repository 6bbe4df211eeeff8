#pragma once
// Which tiles of the output a nearer opaque quad hides completely. Cards lie three and four
// deep on the table and each hides most of what is under it; drawing only what shows roughly
// halves the pixels of a frame. A tile counts as hidden only when it lies entirely inside a
// quad's opaque rectangle, so skipping it never changes the picture.
#include <vector>

#include "platform/sdl/soft_raster.h"

namespace platform {

class OcclusionGrid {
  public:
    static constexpr int kTileWidth = 32, kTileHeight = 16;

    // Marks each tile with the nearest (last drawn) quad that hides it, -1 for none.
    void Build(int width, int height, const std::vector<RasterQuad>& quads);

    // The index of the nearest quad hiding the tile holding pixel (x, y), or -1.
    int HiderAt(int x, int y) const {
        return hider_[size_t(y / kTileHeight) * size_t(columns_) + size_t(x / kTileWidth)];
    }
    const int* Row(int y) const { return &hider_[size_t(y / kTileHeight) * size_t(columns_)]; }
    int HiddenTiles() const { return hidden_; }
    // Within the tile rows holding [rowBegin, rowEnd), marks the tiles wholly outside the
    // columns [x0, x1) as hidden by everything: a redraw of part of a frame paints nothing
    // there, and the pixels of the frame before stay.
    void HideOutsideColumns(int rowBegin, int rowEnd, int x0, int x1);

  private:
    int columns_ = 0, rows_ = 0, hidden_ = 0;
    std::vector<int> hider_;
};

}  // namespace platform
