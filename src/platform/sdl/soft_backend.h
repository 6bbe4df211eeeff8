#pragma once
// The software backend: records a frame's quads, then rasterises them into a caller's RGBA32
// pixel buffer, rows split between worker threads.
#include <cstdint>
#include <vector>

#include "platform/sdl/band_workers.h"
#include "platform/sdl/draw_backend.h"
#include "platform/sdl/frame_diff.h"
#include "platform/sdl/occlusion.h"
#include "platform/sdl/soft_raster.h"

namespace platform {

class SoftBackend : public DrawBackend {
  public:
    // `threads` as for BandWorkers (0: by the machine's cores).
    explicit SoftBackend(int threads = 0);

    // Where the next frames go: RGBA32 pixels, top row first. The buffer stays the caller's.
    void SetTarget(uint32_t* pixels, int width, int height, int stridePixels);

    std::unique_ptr<BackendTexture> MakeTexture(SDL_Surface* surface) override;
    void Begin(int& width, int& height) override;
    void Quad(const PixelPoint corners[4], const BackendTexture* texture, Rgba8 color) override;
    void End() override;
    bool MakesTexturesOnAnyThread() const override { return true; }

    // The next End draws only these rows (empty: all); the rest of the target keeps its
    // pixels from the frame before. Every pixel is computed the same way either way.
    void SetRows(std::vector<RowSpan> rows) { rows_ = std::move(rows); }

    // Tiles skipped in the last frame because nearer opaque quads hid them (tests).
    int HiddenTiles() const { return occlusion_.HiddenTiles(); }

  private:
    RasterTarget target_;
    std::vector<RasterQuad> quads_;
    std::vector<RowSpan> rows_;
    OcclusionGrid occlusion_;
    BandWorkers workers_;
};

}  // namespace platform
