/*
 * Turns SDL surfaces into premultiplied, tiled textures and draws a frame's recorded quads into
 * the buffer given to SetTarget. Quad only appends to quads_; the painting happens in End, which
 * starts from the still background or from black. The grid kernel goes through occlusion_ and
 * FillQuad, the others through spans_. The target must be set before Begin, which reports its
 * size, and textures must live at least until End, as the quads hold bare pointers to them. The
 * pace measured in one End decides whether the next wakes the workers.
 */
#include "platform/sdl/soft_backend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

#include "platform/sdl/texel_filter.h"

namespace platform {
namespace {
// A span of 300 rows by 200 columns, 60000 pixels, is within these 65536 and stays on the calling
// thread; one of 300 by 300 goes to the workers unless the whole frame is drawn alone.
constexpr int kOwnThreadPixels = 256 * 256;
}  // namespace

SoftBackend::SoftBackend(int threads, RasterKernel kernel, PixelOrder order)
    : kernel_(kernel), order_(order), workers_(threads) {}

void SoftBackend::SetTarget(uint32_t* pixels, int width, int height, int stridePixels) {
    target_ = {pixels, width, height, stridePixels};
}

std::unique_ptr<BackendTexture> SoftBackend::MakeTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(
        surface, order_ == PixelOrder::Rgba ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_BGRA32, 0);
    if (!s) return nullptr;
    std::vector<uint32_t> texels(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        // Copied row by row because a surface's pitch may be wider than its w * 4 bytes of pixels,
        // while texels is packed without gaps.
        std::memcpy(&texels[size_t(y) * s->w], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 4);
    }
    const int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    Premultiply(texels);
    auto t = std::make_unique<RasterTexture>();
    t->SetTexels(w, h, texels);
    return t;
}

// Blends the two pictures texel by texel into a new texture, so that one quad can stand for two.
// Both must be this backend's own textures, as the casts are unchecked. Null comes back when
// either is empty or their sizes differ, since texels are paired by position.
std::unique_ptr<BackendTexture> SoftBackend::MakeOverlaid(const BackendTexture& under,
                                                          const BackendTexture& over) {
    const auto& u = static_cast<const RasterTexture&>(under);
    const auto& o = static_cast<const RasterTexture&>(over);
    if (u.Empty() || o.Empty() || u.width != o.width || u.height != o.height) return nullptr;
    std::vector<uint32_t> texels(size_t(u.width) * size_t(u.height));
    for (int y = 0; y < u.height; ++y) {
        for (int x = 0; x < u.width; ++x) {
            uint32_t t = u.Texel(x, y);
            raster::Blend(t, o.Texel(x, y));
            texels[size_t(y) * size_t(u.width) + size_t(x)] = t;
        }
    }
    auto t = std::make_unique<RasterTexture>();
    t->SetTexels(u.width, u.height, texels);
    return t;
}

void SoftBackend::Begin(int& width, int& height) {
    quads_.clear();
    width = target_.width;
    height = target_.height;
}

void SoftBackend::Quad(const PixelPoint corners[4], const BackendTexture* texture, Rgba8 color) {
    RasterQuad q;
    for (int i = 0; i < 4; ++i) q.corners[i] = corners[i];
    // Only this backend's textures reach it.
    q.texture = static_cast<const RasterTexture*>(texture);
    q.color = color;
    // MakeTexture stored the texels blue first for this order, so the tint has to swap too, or red
    // would tint the blue channel.
    if (order_ == PixelOrder::Bgra) std::swap(q.color.r, q.color.b);
    quads_.push_back(q);
}

void SoftBackend::End() {
    if (!target_.pixels) return;
    // Bands of one tile row: small enough to balance the threads, large enough to skip most
    // quads quickly by their bounds.
    const bool grid = kernel_ == RasterKernel::Grid;
    if (grid) occlusion_.Build(target_.width, target_.height, quads_);
    // Update returns how many leading quads the background already holds; End paints only the
    // quads from that index on.
    const size_t under =
        background_.Update(quads_, target_.width, target_.height, workers_, kernel_);
    stillQuads_ = under;
    const raster::SpanPainter paint = SpanPainterOf(kernel_);
    if (!grid) spans_.Prepare(quads_, under, target_.width, target_.height);
    const SpanRaster::Under below = under > 0 ? background_.Under() : SpanRaster::Under{};
    // No rows asked for means the whole target, as one span.
    if (rows_.empty()) rows_.push_back({0, target_.height, 0, target_.width});
    double pixels = 0;
    for (const RowSpan& span : rows_) pixels += double(span.Rows()) * double(span.Columns());
    // At 2 ns a pixel, a frame of 2,000,000 pixels is expected to take 4 ms, so a budget of 10 ms
    // keeps it on this thread. Without a measured pace the answer is no.
    const bool alone =
        aloneBudget_ > 0 && secondsPerPixel_ > 0 && secondsPerPixel_ * pixels < aloneBudget_;
    drewAlone_ = alone;
    // The time every band took, on whichever thread: the pace of the next frame's choice.
    std::atomic<int64_t> bandNanoseconds{0};
    for (const RowSpan& span : rows_) {
        const int first = std::clamp(span.begin, 0, target_.height);
        const int last = std::clamp(span.end, first, target_.height);
        const int left = std::clamp(span.left, 0, target_.width);
        const int right = std::clamp(span.right, left, target_.width);
        if (left == right) continue;
        // Outside the span's columns nothing is painted, and only its own columns cleared.
        if (grid && (left > 0 || right < target_.width)) {
            occlusion_.HideOutsideColumns(first, last, left, right);
        }
        // A view of the target narrowed to the span's columns, so Copy and ClearRows leave the
        // pixels on either side alone. FillQuad gets the full target instead, because quad corners
        // are in its coordinates.
        const RasterTarget columns{target_.pixels + left, right - left, target_.height,
                                   target_.stride};
        auto draw = [&](int r0, int r1) {
            if (!grid) {
                spans_.DrawRows(target_, first + r0, first + r1, left, right, below, paint);
                return;
            }
            if (under > 0) {
                background_.Copy(columns, left, first + r0, first + r1);
            } else {
                ClearRows(columns, first + r0, first + r1);
            }
            // i stays the quad's place in the whole list, not counted from under, because the
            // occlusion grid was built over that list and compares the same indices.
            for (size_t i = under; i < quads_.size(); ++i) {
                FillQuad(target_, first + r0, first + r1, quads_[i], &occlusion_, int(i));
            }
        };
        auto band = [&](int r0, int r1) {
            const auto start = std::chrono::steady_clock::now();
            draw(r0, r1);
            bandNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
        };
        // A small part (a hint bobbing on a still table) is quicker drawn here than woken
        // threads are; the pixels come out the same either way.
        if (alone || (last - first) * (right - left) <= kOwnThreadPixels) {
            band(0, last - first);
        } else {
            workers_.Run(last - first, OcclusionGrid::kTileHeight, band);
        }
    }
    // SetRows holds for one frame: unless it is called again, the next End draws everything.
    rows_.clear();
    // The band times are added up across threads, so this is the cost of one thread doing the
    // work, which is what the alone budget is compared with.
    if (pixels > 0) secondsPerPixel_ = double(bandNanoseconds.load()) * 1e-9 / pixels;
}

}  // namespace platform
