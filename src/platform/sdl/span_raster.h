#pragma once
// Draws a frame's quads row by row, nearest first. Each row keeps the spans of pixels that
// nearer opaque pixels already cover, so nothing hidden is sampled, and what lies under all
// quads (the still background, or black) is laid only where no opaque pixel covers it. The
// pixels that show are then painted far to near, exactly as drawing every quad whole would
// leave them: a covered pixel took its colour from the nearest opaque one alone.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/sdl/quad_rows.h"
#include "platform/sdl/soft_raster.h"

namespace platform {

class SpanRaster {
  public:
    // What lies under the quads.
    struct Under {
        const uint32_t* pixels = nullptr;  // null: black
        int stride = 0;                    // pixels from one row to the next
        bool keep = false;                 // the target already holds it
    };

    // Takes quads [first, quads.size()) for the DrawRows calls that follow.
    void Prepare(const std::vector<RasterQuad>& quads, size_t first, int width, int height);
    // Draws rows [rowBegin, rowEnd), columns [left, right), of the target; may run on several
    // threads at once for different rows.
    void DrawRows(const RasterTarget& target, int rowBegin, int rowEnd, int left, int right,
                  const Under& under, raster::SpanPainter paint) const;
    // Pixels painted with a quad since Prepare (the benchmarks' measure of work).
    long Painted() const { return painted_; }

  private:
    std::vector<raster::QuadRows> quads_;  // the quads that draw anything, in drawing order
    mutable std::atomic<long> painted_{0};
};

}  // namespace platform
