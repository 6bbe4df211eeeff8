#include "platform/sdl/frame_diff.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Filtered edges reach a little past the corners.
constexpr float kEdgeMargin = 2;
// Past this share of the pixels, the whole output is drawn.
constexpr float kWholeShare = 0.75f;

bool SameColor(Rgba8 a, Rgba8 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// [lo, hi] widened by the margin, clamped to [0, size] (in floats first: a quad far off
// screen must not overflow an int) and rounded out to whole steps.
void Extent(float lo, float hi, int size, int step, int& begin, int& end) {
    const int b = int(std::clamp(std::floor(lo - kEdgeMargin), 0.0f, float(size)));
    const int e = int(std::clamp(std::ceil(hi + kEdgeMargin), 0.0f, float(size)));
    begin = b / step * step;
    end = std::min(size, (e + step - 1) / step * step);
}

RowSpan BoxOf(const FrameQuad& q, int width, int height) {
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const PixelPoint& c : q.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    RowSpan s;
    Extent(y0, y1, height, kDirtyRowStep, s.begin, s.end);
    Extent(x0, x1, width, kDirtyColumnStep, s.left, s.right);
    return s;
}

}  // namespace

bool operator==(const FrameQuad& a, const FrameQuad& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y) return false;
    }
    return a.texture == b.texture && a.serial == b.serial && SameColor(a.color, b.color);
}

std::vector<RowSpan> ChangedRows(const std::vector<FrameQuad>& before,
                                 const std::vector<FrameQuad>& after, int width, int height) {
    std::vector<RowSpan> spans;
    const size_t n = std::max(before.size(), after.size());
    for (size_t i = 0; i < n; ++i) {
        const bool inBefore = i < before.size(), inAfter = i < after.size();
        if (inBefore && inAfter && before[i] == after[i]) continue;
        for (const FrameQuad* q : {inBefore ? &before[i] : nullptr, inAfter ? &after[i] : nullptr}) {
            if (!q) continue;
            const RowSpan s = BoxOf(*q, width, height);
            if (s.Rows() > 0 && s.Columns() > 0) spans.push_back(s);
        }
    }
    if (spans.empty()) return spans;
    std::sort(spans.begin(), spans.end(),
              [](const RowSpan& a, const RowSpan& b) { return a.begin < b.begin; });
    // Boxes sharing rows become their bounding box, so each row is drawn once.
    std::vector<RowSpan> merged{spans.front()};
    for (size_t i = 1; i < spans.size(); ++i) {
        RowSpan& last = merged.back();
        if (spans[i].begin < last.end) {
            last.end = std::max(last.end, spans[i].end);
            last.left = std::min(last.left, spans[i].left);
            last.right = std::max(last.right, spans[i].right);
        } else {
            merged.push_back(spans[i]);
        }
    }
    double pixels = 0;
    for (const RowSpan& s : merged) pixels += double(s.Rows()) * double(s.Columns());
    if (pixels > kWholeShare * double(width) * double(height)) {
        return {RowSpan{0, height, 0, width}};
    }
    return merged;
}

}  // namespace platform
