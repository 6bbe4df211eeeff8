#pragma once
// Draws an engine's node tree onto one SDL renderer: sprites as double-sided quads projected
// with their full world matrix (a card turning about y narrows as it turns), texts as quads
// of their rendered lines, far to near, each tinted by its colour and opacity.
#include <memory>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"

struct SDL_Renderer;

namespace platform {

class Engine;
class Log;
class Resources;

class SceneRenderer {
  public:
    // The renderer stays the caller's; the caches hold textures of it.
    SceneRenderer(SDL_Renderer* renderer, const Resources& resources, Log& log);
    ~SceneRenderer();

    // Clears the output and draws the frame, mapping the world through `view`.
    void Draw(Engine& engine, const View& view);

    // What the last Draw drew (tests and benchmarks).
    int DrawnItems() const { return drawn_; }
    const PictureCache& pictures() const { return pictures_; }

  private:
    void DrawSprite(const DrawItem& item, const View& view);
    void DrawText(const DrawItem& item, const View& view);

    SDL_Renderer* renderer_;
    PictureCache pictures_;
    TextCache texts_;
    std::vector<DrawItem> items_;
    std::vector<PictureCache::Need> needs_;
    int drawn_ = 0;
};

}  // namespace platform
