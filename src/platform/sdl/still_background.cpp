#include "platform/sdl/still_background.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/occlusion.h"

namespace platform {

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
    pixels_ = {};
    width_ = height_ = 0;
}

size_t StillBackground::Update(const std::vector<RasterQuad>& quads, int width, int height,
                               BandWorkers& workers) {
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
        if (i < last_.size() && last_[i] == seen[i])
            still[i] = std::min(still_[i] + 1, kStillFrames);
    }
    last_.swap(seen);
    still_.swap(still);

    // What the background holds must still lie at the start of the frame, unchanged.
    bool intact = drawn_.size() <= last_.size();
    for (size_t i = 0; intact && i < drawn_.size(); ++i) intact = drawn_[i] == last_[i];
    if (!intact) drawn_.clear();

    size_t want = 0;
    while (want < last_.size() && still_[want] >= kStillFrames) ++want;
    if (want > drawn_.size() && width_ > 0 && height_ > 0) {
        Draw(quads, drawn_.size(), want, workers);
        drawn_.assign(last_.begin(), last_.begin() + std::ptrdiff_t(want));
    }
    return drawn_.size();
}

void StillBackground::Draw(const std::vector<RasterQuad>& quads, size_t from, size_t to,
                           BandWorkers& workers) {
    if (from == 0) pixels_.assign(size_t(width_) * size_t(height_), 0);
    const RasterTarget target{pixels_.data(), width_, height_, width_};
    // Only the background's own quads may hide one another here: what lies over them now
    // may move away later.
    const std::vector<RasterQuad> under(quads.begin(), quads.begin() + std::ptrdiff_t(to));
    OcclusionGrid grid;
    grid.Build(width_, height_, under);
    workers.Run(height_, OcclusionGrid::kTileHeight, [&](int r0, int r1) {
        if (from == 0) ClearRows(target, r0, r1);
        for (size_t i = from; i < to; ++i) FillQuad(target, r0, r1, under[i], &grid, int(i));
    });
}

void StillBackground::Copy(const RasterTarget& columns, int left, int rowBegin, int rowEnd) const {
    for (int y = std::max(0, rowBegin); y < std::min({rowEnd, height_, columns.height}); ++y) {
        std::memcpy(columns.pixels + size_t(y) * size_t(columns.stride),
                    &pixels_[size_t(y) * size_t(width_) + size_t(left)],
                    size_t(columns.width) * sizeof(uint32_t));
    }
}

}  // namespace platform
