/*
 * Owns an SDL surface and points a software backend at its pixels, so that a scene renderer paints
 * frames straight into memory. Resize is the one place that makes the surface, and the backend's
 * target is replaced along with it. Draw paints a frame unconditionally, while DrawChanges builds
 * it first and submits it only when something differs. Without a surface both draw nothing.
 */
#include "platform/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/soft_backend.h"

namespace platform {

// The size starts at 0 by 0 and surface_ at null, so the Resize call below always allocates.
OffscreenRenderer::OffscreenRenderer(int width, int height, const Resources& resources, Log& log,
                                     PictureCache::Loading loading)
    : width_(0), height_(0), log_(log), backend_(std::make_unique<SoftBackend>()) {
    scene_ = std::make_unique<SceneRenderer>(*backend_, resources, log, loading);
    Resize(width, height);
}

OffscreenRenderer::~OffscreenRenderer() {
    scene_.reset();  // its textures belong to the backend
    backend_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Resize(int width, int height) {
    if (surface_ && width == width_ && height == height_) return;
    if (surface_) SDL_FreeSurface(surface_);
    width_ = width;
    height_ = height;
    // The new surface holds nothing of the last frame, so the next one must not be drawn as a mere
    // difference from it.
    scene_->Invalidate();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        log_.Line(std::string("TARABEL515: Cannot make an offscreen picture: ") + SDL_GetError());
        // The old pixels are already freed, so the backend must not keep pointing at them. With
        // surface_ null, a later Resize to the same size tries again.
        backend_->SetTarget(nullptr, 0, 0, 0);
        return;
    }
    // Every pixel is opaque: copying the picture to a window needs no blending.
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    // The surface's pitch is in bytes and the target's pixels are 4 bytes each, hence the
    // division.
    backend_->SetTarget(static_cast<uint32_t*>(surface_->pixels), width, height,
                        surface_->pitch / 4);
}

void OffscreenRenderer::Draw(Engine& engine) {
    if (surface_) scene_->Draw(engine, width_, height_);
}

bool OffscreenRenderer::DrawChanges(Engine& engine) {
    if (!surface_ || !scene_->Build(engine, width_, height_)) return false;
    // The changed rows are known only after Build and must reach the backend before Submit paints.
    backend_->SetRows(scene_->ChangedRows());
    scene_->Submit();
    return true;
}

const std::vector<RowSpan>& OffscreenRenderer::ChangedRows() const {
    return scene_->ChangedRows();
}

bool OffscreenRenderer::SavePng(const std::string& path) {
    if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
        log_.Line("TARABEL515: Cannot save screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

Color OffscreenRenderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Steps by pitch rather than width * 4, since SDL may pad rows. RGBA32 puts the bytes in the
    // order R, G, B, A on any machine.
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace platform
