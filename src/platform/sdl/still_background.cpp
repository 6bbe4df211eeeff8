/*
 * Compares each frame's quads with the previous frame's, place by place, and keeps the longest
 * unchanged leading run as finished pixels. Update does the counting, then either goes on with a
 * background under construction through Build or extends a finished one; both paint through Draw.
 * Copy reads the same pixel buffer, so it is only meaningful for the quads Update has just
 * reported.
 */
#include "platform/sdl/still_background.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/occlusion.h"

namespace platform {

// Corner positions compare exactly, so even the smallest shift counts as movement and restarts the
// quad's count.
bool StillBackground::Seen::operator==(const Seen& other) const {
    for (int i = 0; i < 4; ++i) {
        if (quad.corners[i].x != other.quad.corners[i].x ||
            quad.corners[i].y != other.quad.corners[i].y) {
            return false;
        }
    }
    const Rgba8 a = quad.color, b = other.quad.color;
    return quad.texture == other.quad.texture && serial == other.serial && a.r == b.r &&
           a.g == b.g && a.b == b.b && a.a == b.a;
}

StillBackground::Seen StillBackground::SeenOf(const RasterQuad& q) {
    return {q, q.texture ? q.texture->serial : 0};
}

void StillBackground::Reset() {
    last_.clear();
    still_.clear();
    drawn_.clear();
    building_.clear();
    builtRows_ = 0;
    pixels_ = {};
    width_ = height_ = 0;
}

size_t StillBackground::Update(const std::vector<RasterQuad>& quads, int width, int height,
                               BandWorkers& workers, RasterKernel kernel) {
    // The pixel buffer is laid out by width, so a new size drops it together with all counts.
    if (width != width_ || height != height_) {
        Reset();
        width_ = width;
        height_ = height;
    }
    std::vector<Seen> seen;
    seen.reserve(quads.size());
    std::vector<int> still(quads.size(), 0);
    for (size_t i = 0; i < quads.size(); ++i) {
        seen.push_back(SeenOf(quads[i]));
        // A quad is matched by its place in the order, so one inserted in front resets those
        // behind it unless they happen to match. A new quad starts at 0 and reaches 10 on its
        // eleventh identical frame; the cap stops the count growing further.
        if (i < last_.size() && last_[i] == seen[i])
            still[i] = std::min(still_[i] + 1, kStillFrames);
    }
    last_.swap(seen);
    still_.swap(still);

    auto leads = [this](const std::vector<Seen>& held) {
        if (held.size() > last_.size()) return false;
        for (size_t i = 0; i < held.size(); ++i) {
            if (!(held[i] == last_[i])) return false;
        }
        return true;
    };
    // What the background holds must still lie at the start of the frame, unchanged.
    if (!leads(drawn_)) drawn_.clear();
    if (!leads(building_)) building_.clear();

    // Stops at the first quad not yet still: counts of 10, 10, 3, 10 give 2, since the last quad
    // is drawn over a changing one.
    size_t want = 0;
    while (want < last_.size() && still_[want] >= kStillFrames) ++want;
    if (width_ <= 0 || height_ <= 0) return 0;
    if (drawn_.empty()) {
        // The set is fixed when construction starts. Quads that fall still meanwhile wait until it
        // is complete, or the rows already drawn would lack them.
        if (building_.empty() && want > 0) {
            building_.assign(last_.begin(), last_.begin() + std::ptrdiff_t(want));
            builtRows_ = 0;
            pixels_.resize(size_t(width_) * size_t(height_));
        }
        if (!building_.empty() && Build(quads, workers, kernel)) {
            drawn_.swap(building_);
            building_.clear();
        }
    } else if (want > drawn_.size()) {
        // A few more quads fell still: added at once, each covers little.
        Draw(quads, drawn_.size(), want, 0, height_, workers, kernel);
        drawn_.assign(last_.begin(), last_.begin() + std::ptrdiff_t(want));
    }
    return drawn_.size();
}

bool StillBackground::Build(const std::vector<RasterQuad>& quads, BandWorkers& workers,
                            RasterKernel kernel) {
    const int step = OcclusionGrid::kTileHeight;
    // Rounded up to whole tiles: if a tile had 16 rows, a height of 1000 would give bands of 256,
    // the fourth cut off at 1000. Below four rows the band is 0, and the step takes over so that
    // building still advances.
    const int band = (height_ / kBuildFrames + step - 1) / step * step;
    const int end = std::min(height_, builtRows_ + std::max(step, band));
    Draw(quads, 0, building_.size(), builtRows_, end, workers, kernel);
    builtRows_ = end;
    return builtRows_ >= height_;
}

void StillBackground::Draw(const std::vector<RasterQuad>& quads, size_t from, size_t to,
                           int rowBegin, int rowEnd, BandWorkers& workers, RasterKernel kernel) {
    const RasterTarget target{pixels_.data(), width_, height_, width_};
    // Only the background's own quads may hide one another here: what lies over them now
    // may move away later.
    const std::vector<RasterQuad> under(quads.begin(), quads.begin() + std::ptrdiff_t(to));
    if (kernel != RasterKernel::Grid) {
        SpanRaster spans;
        spans.Prepare(under, from, width_, height_);
        // Quads added over a finished background keep what it holds.
        const SpanRaster::Under below{nullptr, 0, from > 0};
        const raster::SpanPainter paint = SpanPainterOf(kernel);
        // The workers count rows from 0, so each range is shifted by rowBegin.
        workers.Run(rowEnd - rowBegin, OcclusionGrid::kTileHeight, [&](int r0, int r1) {
            spans.DrawRows(target, rowBegin + r0, rowBegin + r1, 0, width_, below, paint);
        });
        return;
    }
    OcclusionGrid grid;
    grid.Build(width_, height_, under);
    workers.Run(rowEnd - rowBegin, OcclusionGrid::kTileHeight, [&](int r0, int r1) {
        r0 += rowBegin;
        r1 += rowBegin;
        // Clearing is for a fresh background only; added quads blend over the pixels already
        // there.
        if (from == 0) ClearRows(target, r0, r1);
        for (size_t i = from; i < to; ++i) FillQuad(target, r0, r1, under[i], &grid, int(i));
    });
}

// Rows are clipped to both pictures, columns are not: left + columns.width must stay within
// width_.
void StillBackground::Copy(const RasterTarget& columns, int left, int rowBegin, int rowEnd) const {
    for (int y = std::max(0, rowBegin); y < std::min({rowEnd, height_, columns.height}); ++y) {
        std::memcpy(columns.pixels + size_t(y) * size_t(columns.stride),
                    &pixels_[size_t(y) * size_t(width_) + size_t(left)],
                    size_t(columns.width) * sizeof(uint32_t));
    }
}

}  // namespace platform
