#include "platform/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/view.h"

namespace platform {

OffscreenRenderer::OffscreenRenderer(int width, int height, const Resources& resources, Log& log)
    : width_(width), height_(height), log_(log) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log_.Line(std::string("TARABEL515: Cannot make an offscreen renderer: ") + SDL_GetError());
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_, resources, log);
}

OffscreenRenderer::~OffscreenRenderer() {
    scene_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(Engine& engine) {
    if (!renderer_) return;
    scene_->Draw(engine, View{engine.camera.orthographicSize, width_, height_});
    SDL_RenderFlush(renderer_);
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
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace platform
