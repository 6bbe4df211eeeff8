/*
 * Keeps one SDL surface in memory and points a software backend either at it or at a rectangle of
 * a caller's screen, where the scene renderer then paints engine frames. into_ records which of
 * the two is in force, and each switch invalidates the scene, because its list of changed rows is
 * only true of the pixels it painted last. A partial redraw goes in a fixed order: Build finds the
 * changes, SetRows limits the backend to them, Submit paints. While there is no surface, the
 * drawing methods give up early.
 */
#include "platform/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/soft_backend.h"

namespace platform {

OffscreenRenderer::OffscreenRenderer(int width, int height, const Resources& resources, Log& log,
                                     PictureCache::Loading loading, PixelOrder order)
    : width_(0),
      height_(0),
      log_(log),
      backend_(std::make_unique<SoftBackend>(0, ChooseRasterKernel(), order)) {
    // Must exist before Resize, which invalidates it. The size starts at 0 by 0 with no surface,
    // so that first Resize always allocates.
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
    scene_->Invalidate();
    // The new surface becomes the target below, so a screen drawn into earlier no longer counts as
    // current.
    into_ = nullptr;
    const bool rgba = backend_->Order() == PixelOrder::Rgba;
    surface_ = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, 32, rgba ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_BGRA32);
    if (!surface_) {
        log_.Line(std::string("TARABEL515: Cannot make an offscreen picture: ") + SDL_GetError());
        backend_->SetTarget(nullptr, 0, 0, 0);
        return;
    }
    // Every pixel is opaque: copying the picture to a window needs no blending.
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    // The backend takes its stride in pixels while SDL's pitch is in bytes: a pitch of 3200 gives
    // 800.
    backend_->SetTarget(static_cast<uint32_t*>(surface_->pixels), width, height,
                        surface_->pitch / 4);
}

void OffscreenRenderer::DrawOwn() {
    if (!into_) return;
    // Back to the own picture, which holds no frame yet.
    into_ = nullptr;
    backend_->SetTarget(static_cast<uint32_t*>(surface_->pixels), width_, height_,
                        surface_->pitch / 4);
    scene_->Invalidate();
}

void OffscreenRenderer::Draw(Engine& engine) {
    if (!surface_) return;
    DrawOwn();
    scene_->Draw(engine, width_, height_);
}

void OffscreenRenderer::Invalidate() {
    scene_->Invalidate();
}

bool OffscreenRenderer::DrawChanges(Engine& engine) {
    if (!surface_) return false;
    DrawOwn();
    // False leaves before any pixel is touched.
    if (!scene_->Build(engine, width_, height_)) return false;
    backend_->SetRows(scene_->ChangedRows());
    scene_->Submit();
    return true;
}

bool OffscreenRenderer::DrawChangesInto(Engine& engine, SDL_Surface* screen, int x, int y) {
    if (!surface_ || !screen || screen->format->BytesPerPixel != 4 || x < 0 || y < 0 ||
        x + width_ > screen->w || y + height_ > screen->h) {
        return false;
    }
    if (screen != into_ || x != intoX_ || y != intoY_) {
        into_ = screen;
        intoX_ = x;
        intoY_ = y;
        scene_->Invalidate();
    }
    if (!scene_->Build(engine, width_, height_)) return false;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
    const int stride = screen->pitch / 4;
    // The pixel pointer is read only once the screen is locked, as SDL may set it then. With a
    // stride of 800, a picture at (10, 20) starts 16010 pixels in.
    backend_->SetTarget(static_cast<uint32_t*>(screen->pixels) + size_t(y) * size_t(stride) + x,
                        width_, height_, stride);
    backend_->SetRows(scene_->ChangedRows());
    scene_->Submit();
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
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
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    const bool rgba = backend_->Order() == PixelOrder::Rgba;
    // Green and alpha sit at bytes 1 and 3 in both orders; only red and blue trade places.
    return {p[rgba ? 0 : 2] / 255.0f, p[1] / 255.0f, p[rgba ? 2 : 0] / 255.0f, p[3] / 255.0f};
}

}  // namespace platform
