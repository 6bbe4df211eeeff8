#pragma once
// What changed between two frames. A frame is the list of quads the scene renderer sends to
// its backend, in drawing order; a pixel can only differ where a quad that covers it differs
// at its place in the list, so the rows those quads cover (in either frame) are all that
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

// Rows [begin, end) of the output.
struct RowSpan {
    int begin = 0, end = 0;
    int Rows() const { return end - begin; }
};

// Rows are redrawn in whole bands of this many (the rasteriser's tile rows).
constexpr int kDirtyRowStep = 16;

// The rows of an output `height` pixels high that differ from `before` to `after`: sorted,
// disjoint, in whole bands. Empty when the frames are equal; one span of every row when most
// of the output changed, as drawing it whole is cheaper then.
std::vector<RowSpan> ChangedRows(const std::vector<FrameQuad>& before,
                                 const std::vector<FrameQuad>& after, int height);

}  // namespace platform
