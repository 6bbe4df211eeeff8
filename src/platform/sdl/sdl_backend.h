#pragma once
// The backend over an SDL renderer: textures are SDL textures, quads go through
// SDL_RenderGeometry. Used for a window with a graphics card.
#include "platform/sdl/draw_backend.h"

struct SDL_Renderer;

namespace platform {

class SdlRendererBackend : public DrawBackend {
  public:
    explicit SdlRendererBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

    std::unique_ptr<BackendTexture> MakeTexture(SDL_Surface* surface) override;
    void Begin(int& width, int& height) override;
    void Quad(const PixelPoint corners[4], const BackendTexture* texture, Rgba8 color) override;
    void End() override {}

  private:
    SDL_Renderer* renderer_;
};

}  // namespace platform
