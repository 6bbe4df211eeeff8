#pragma once
// The still part under a frame: the leading quads of the drawing order that have not changed
// for a while (the table, the splash's backdrop, cards lying still on the table), drawn once
// into a picture of their own and kept. A frame then starts from a copy of those pixels and
// draws only the quads after them. Each pixel is drawn quad by quad in order, so this gives
// exactly the pixels of drawing every quad; it only spares resampling the table under a
// fading curtain or under cards moving over it.
#include <cstdint>
#include <vector>

#include "platform/sdl/band_workers.h"
#include "platform/sdl/raster_kernel.h"
#include "platform/sdl/soft_raster.h"
#include "platform/sdl/span_raster.h"

namespace platform {

class StillBackground {
  public:
    // Frames a quad must stay unchanged before it joins the background: a quad that moves
    // again soon would make the background be drawn anew.
    static constexpr int kStillFrames = 10;
    // A new background is drawn over this many frames, a band of rows each, so that no
    // frame pays for a whole screen more; it is used once complete.
    static constexpr int kBuildFrames = 4;

    // Takes in this frame's quads: counts how long each leading quad has been still, and
    // draws the background again or adds to it as that changes. Returns the number of
    // leading quads whose pixels Copy gives (0: none, clear instead).
    size_t Update(const std::vector<RasterQuad>& quads, int width, int height, BandWorkers& workers,
                  RasterKernel kernel);
    // Copies rows [rowBegin, rowEnd) of the background into the target's columns (the
    // target's pixels point at its first column).
    void Copy(const RasterTarget& columns, int left, int rowBegin, int rowEnd) const;
    // The background as what lies under the quads drawn over it.
    SpanRaster::Under Under() const { return {pixels_.data(), width_, false}; }
    // Forgets everything (a new target size).
    void Reset();

  private:
    // A quad as it was drawn: its texture's serial tells a new texture at an old address.
    struct Seen {
        RasterQuad quad;
        uint64_t serial = 0;
        bool operator==(const Seen& other) const;
    };
    static Seen SeenOf(const RasterQuad& q);
    // Draws quads [from, to) of the leading `to` in rows [rowBegin, rowEnd).
    void Draw(const std::vector<RasterQuad>& quads, size_t from, size_t to, int rowBegin,
              int rowEnd, BandWorkers& workers, RasterKernel kernel);
    // Goes on drawing the background under construction; true once it is complete.
    bool Build(const std::vector<RasterQuad>& quads, BandWorkers& workers, RasterKernel kernel);

    std::vector<Seen> last_;      // last frame's quads
    std::vector<int> still_;      // frames each of them has stayed as it is
    std::vector<Seen> drawn_;     // the quads the background holds, from the first on
    std::vector<Seen> building_;  // the quads of a background being drawn
    int builtRows_ = 0;           // its rows drawn so far
    std::vector<uint32_t> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace platform
