/*
 * Draws tinted quads through an SDL renderer. MakeTexture wraps an SDL texture in an object that
 * destroys it, and Quad casts that wrapper back without a check, so it must be given only textures
 * made by this backend.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

namespace platform {
namespace {

class SdlTexture : public BackendTexture {
  public:
    explicit SdlTexture(SDL_Texture* t) : texture(t) {}
    // Destroying an SDL renderer also frees its textures, so these wrappers must go before the
    // renderer does.
    ~SdlTexture() override { SDL_DestroyTexture(texture); }
    SDL_Texture* texture;
};

}  // namespace

std::unique_ptr<BackendTexture> SdlRendererBackend::MakeTexture(SDL_Surface* surface) {
    SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto texture = std::make_unique<SdlTexture>(t);
    texture->width = surface->w;
    texture->height = surface->h;
    return texture;
}

void SdlRendererBackend::Begin(int& width, int& height) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the whole window, bars included
    // The size reported is the viewport's, which can be smaller than the window just cleared.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    width = viewport.w;
    height = viewport.h;
}

void SdlRendererBackend::Quad(const PixelPoint corners[4], const BackendTexture* texture,
                              Rgba8 color) {
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles share the diagonal from corner 0 (top-left) to corner 2 (bottom-right).
    // Without a texture the vertex colour alone fills them.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {corners[i].x, corners[i].y};
        v[i].color = {color.r, color.g, color.b, color.a};
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    SDL_Texture* t = texture ? static_cast<const SdlTexture*>(texture)->texture : nullptr;
    SDL_RenderGeometry(renderer_, t, v, 4, indices, 6);
}

}  // namespace platform
