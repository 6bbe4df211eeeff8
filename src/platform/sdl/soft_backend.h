#pragma once
// The software backend: records a frame's quads, then rasterises them into a caller's RGBA32
// pixel buffer, rows split between worker threads. The leading quads that stay still from
// frame to frame are kept drawn in a background of their own, which frames start from.
#include <cstdint>
#include <vector>

#include "platform/sdl/band_workers.h"
#include "platform/sdl/draw_backend.h"
#include "platform/sdl/frame_diff.h"
#include "platform/sdl/occlusion.h"
#include "platform/sdl/raster_kernel.h"
#include "platform/sdl/soft_raster.h"
#include "platform/sdl/span_raster.h"
#include "platform/sdl/still_background.h"

namespace platform {

// The order of a pixel's bytes in memory. The arithmetic treats the three colour channels
// alike, so drawing blue first gives the same bytes as drawing red first with red and blue
// swapped; a window whose pixels are blue first (as X11's usually are) is drawn into
// directly instead of through a converting copy.
enum class PixelOrder { Rgba, Bgra };

class SoftBackend : public DrawBackend {
  public:
    // `threads` as for BandWorkers (0: by the machine's cores); the kernel by the processor
    // (or TARABEL_RASTER_KERNEL).
    explicit SoftBackend(int threads = 0, RasterKernel kernel = ChooseRasterKernel(),
                         PixelOrder order = PixelOrder::Rgba);

    // Where the next frames go: RGBA32 pixels, top row first. The buffer stays the caller's.
    void SetTarget(uint32_t* pixels, int width, int height, int stridePixels);

    std::unique_ptr<BackendTexture> MakeTexture(SDL_Surface* surface) override;
    std::unique_ptr<BackendTexture> MakeOverlaid(const BackendTexture& under,
                                                 const BackendTexture& over) override;
    void Begin(int& width, int& height) override;
    void Quad(const PixelPoint corners[4], const BackendTexture* texture, Rgba8 color) override;
    void End() override;
    bool MakesTexturesOnAnyThread() const override { return true; }

    // The next End draws only these rows (empty: all); the rest of the target keeps its
    // pixels from the frame before. Every pixel is computed the same way either way.
    void SetRows(std::vector<RowSpan> rows) { rows_ = std::move(rows); }

    // Draws a frame on the calling thread alone, without waking the workers, when the pace of
    // the frames before says it takes under `seconds` so (a window: 60% of its frame period):
    // handing bands to the workers and filling their caches costs more processor time in
    // all than one thread drawing, and what a frame shows does not depend on it. 0 (the
    // default): larger frames are always shared among the workers.
    void SetAloneBudget(double seconds) { aloneBudget_ = seconds; }
    // True when the last frame was drawn on the calling thread alone.
    bool DrewAlone() const { return drewAlone_; }

    RasterKernel Kernel() const { return kernel_; }
    PixelOrder Order() const { return order_; }
    // Pixels the last frame painted with a quad (near-to-far kernels; benchmarks).
    long PaintedPixels() const { return spans_.Painted(); }
    // Leading quads the last frame took from the still background instead of drawing (tests).
    size_t StillQuads() const { return stillQuads_; }

  private:
    RasterTarget target_;
    std::vector<RasterQuad> quads_;
    std::vector<RowSpan> rows_;
    RasterKernel kernel_;
    PixelOrder order_;
    OcclusionGrid occlusion_;  // the grid kernel's
    SpanRaster spans_;         // the others'

    double aloneBudget_ = 0;
    double secondsPerPixel_ = 0;  // the drawing's pace over the last frame, 0: not measured
    bool drewAlone_ = false;

    StillBackground background_;
    size_t stillQuads_ = 0;
    BandWorkers workers_;
};

}  // namespace platform
