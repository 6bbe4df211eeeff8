#include "platform/sdl/soft_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

SoftBackend::SoftBackend(int threads) : workers_(threads) {}

void SoftBackend::SetTarget(uint32_t* pixels, int width, int height, int stridePixels) {
    target_ = {pixels, width, height, stridePixels};
}

std::unique_ptr<BackendTexture> SoftBackend::MakeTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return nullptr;
    auto t = std::make_unique<RasterTexture>();
    t->width = s->w;
    t->height = s->h;
    t->texels.resize(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&t->texels[size_t(y) * s->w], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 4);
    }
    SDL_FreeSurface(s);
    Premultiply(t->texels);
    Analyse(*t);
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
    quads_.push_back(q);
}

void SoftBackend::End() {
    if (!target_.pixels) return;
    // Bands of one tile row: small enough to balance the threads, large enough to skip most
    // quads quickly by their bounds.
    occlusion_.Build(target_.width, target_.height, quads_);
    if (rows_.empty()) rows_.push_back({0, target_.height});
    for (const RowSpan& span : rows_) {
        const int first = std::clamp(span.begin, 0, target_.height);
        const int last = std::clamp(span.end, first, target_.height);
        workers_.Run(last - first, OcclusionGrid::kTileHeight, [&](int r0, int r1) {
            ClearRows(target_, first + r0, first + r1);
            for (size_t i = 0; i < quads_.size(); ++i) {
                FillQuad(target_, first + r0, first + r1, quads_[i], &occlusion_, int(i));
            }
        });
    }
    rows_.clear();
}

}  // namespace platform
