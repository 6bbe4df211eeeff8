#pragma once
// What changed between two frames. A frame is the list of quads the scene renderer sends to
// its backend, in drawing order; a pixel can only differ where a quad that covers it differs
// at its place in the list, so the boxes those quads cover (in either frame) are all that
// need drawing again. Equal lists: nothing to draw at all.
#include <cstdint>
#include <vector>

#include "platform/sdl/draw_backend.h"

namespace platform {

struct FrameQuad {
    PixelPoint corners[4];
    const BackendTexture* texture = nullptr;
    uint64_t serial = 0;  // the texture's, 0 for none: a new texture at an old address differs
    Rgba8 color;
};

bool operator==(const FrameQuad& a, const FrameQuad& b);

// Rows [begin, end) of the output, columns [left, right) of them.
struct RowSpan {
    int begin = 0, end = 0;
    int left = 0, right = 0;
    int Rows() const { return end - begin; }
    int Columns() const { return right - left; }
};

// Boxes are redrawn in whole tiles of the rasteriser: rows and columns of these steps.
constexpr int kDirtyRowStep = 16, kDirtyColumnStep = 32;

// The parts of a width x height output that differ from `before` to `after`: sorted by row,
// disjoint in rows, in whole tiles. Empty when the frames are equal; one span of the whole
// output when most of it changed, as drawing it whole is cheaper then.
std::vector<RowSpan> ChangedRows(const std::vector<FrameQuad>& before,
                                 const std::vector<FrameQuad>& after, int width, int height);

}  // namespace platform
