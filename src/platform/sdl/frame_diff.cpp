#include "platform/sdl/frame_diff.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Filtered edges reach a little past the corners.
constexpr float kEdgeMargin = 2;
// Past this share of the rows, the whole output is drawn.
constexpr float kWholeShare = 0.75f;

bool SameColor(Rgba8 a, Rgba8 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

RowSpan RowsOf(const FrameQuad& q, int height) {
    float y0 = q.corners[0].y, y1 = q.corners[0].y;
    for (const PixelPoint& c : q.corners) {
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    const float top = std::floor(y0 - kEdgeMargin), bottom = std::ceil(y1 + kEdgeMargin);
    // Clamped in floats first: a quad far off screen must not overflow an int.
    const int b = int(std::clamp(top, 0.0f, float(height)));
    const int e = int(std::clamp(bottom, 0.0f, float(height)));
    return {b / kDirtyRowStep * kDirtyRowStep,
            std::min(height, (e + kDirtyRowStep - 1) / kDirtyRowStep * kDirtyRowStep)};
}

}  // namespace

bool operator==(const FrameQuad& a, const FrameQuad& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y) return false;
    }
    return a.texture == b.texture && a.serial == b.serial && SameColor(a.color, b.color);
}

std::vector<RowSpan> ChangedRows(const std::vector<FrameQuad>& before,
                                 const std::vector<FrameQuad>& after, int height) {
    std::vector<RowSpan> spans;
    const size_t n = std::max(before.size(), after.size());
    for (size_t i = 0; i < n; ++i) {
        const bool inBefore = i < before.size(), inAfter = i < after.size();
        if (inBefore && inAfter && before[i] == after[i]) continue;
        for (const FrameQuad* q : {inBefore ? &before[i] : nullptr, inAfter ? &after[i] : nullptr}) {
            if (!q) continue;
            const RowSpan s = RowsOf(*q, height);
            if (s.Rows() > 0) spans.push_back(s);
        }
    }
    if (spans.empty()) return spans;
    std::sort(spans.begin(), spans.end(),
              [](const RowSpan& a, const RowSpan& b) { return a.begin < b.begin; });
    std::vector<RowSpan> merged{spans.front()};
    int rows = 0;
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].begin <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, spans[i].end);
        } else {
            merged.push_back(spans[i]);
        }
    }
    for (const RowSpan& s : merged) rows += s.Rows();
    if (float(rows) > kWholeShare * float(height)) return {RowSpan{0, height}};
    return merged;
}

}  // namespace platform
