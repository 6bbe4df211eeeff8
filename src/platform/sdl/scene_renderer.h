#pragma once
// Draws an engine's node tree through a backend: sprites as double-sided quads projected
// with their full world matrix (a card turning about y narrows as it turns), texts as quads
// of their rendered lines, far to near, each tinted by its colour and opacity.
#include <vector>

#include "platform/sdl/draw_backend.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"

namespace platform {

class Engine;
class Log;
class Resources;

class SceneRenderer {
  public:
    // The backend stays the caller's and must outlive this renderer (its textures are the
    // backend's).
    SceneRenderer(DrawBackend& backend, const Resources& resources, Log& log);
    ~SceneRenderer();

    // Draws the frame over the backend's whole output with the camera's half-height.
    void Draw(Engine& engine);

    // What the last Draw drew, and how many sprites it skipped because they were the hidden
    // side of a card (tests and benchmarks).
    int DrawnItems() const { return drawn_; }
    int HiddenSides() const { return hidden_; }
    const PictureCache& pictures() const { return pictures_; }

  private:
    // A sprite's corners on screen and whether its front faces the viewer.
    struct Placed {
        PixelPoint corners[4];
        bool front = true;
        bool hidden = false;
    };
    void Place(const View& view);
    void HideCoveredSides();
    void DrawSprite(const DrawItem& item, const Placed& placed, const View& view);
    void DrawText(const DrawItem& item, const View& view);
    void Emit(const PixelPoint corners[4], const BackendTexture* texture, const Color& color);

    DrawBackend& backend_;
    PictureCache pictures_;
    TextCache texts_;
    std::vector<DrawItem> items_;
    std::vector<Placed> placed_;  // one per item, in draw order (texts' unused)
    std::vector<PictureCache::Need> needs_;
    int drawn_ = 0, hidden_ = 0;
};

}  // namespace platform
