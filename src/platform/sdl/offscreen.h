#pragma once
// A picture in memory that the software backend draws frames into, at a fixed pixel size.
// Screenshots of both front ends use it, the headless front end draws nothing else, and a
// window without a graphics card shows it (drawn straight into the window's own pixels where
// their layout allows); it needs neither a display nor a video driver.
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/sdl/frame_diff.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/soft_backend.h"

struct SDL_Surface;

namespace platform {

class Engine;
class Log;
class Resources;
class SceneRenderer;

class OffscreenRenderer {
  public:
    // Waiting for pictures (screenshots) or loading them in the background (a window); the
    // picture's bytes red first (RGBA32) or blue first (BGRA32).
    OffscreenRenderer(int width, int height, const Resources& resources, Log& log,
                      PictureCache::Loading loading = PictureCache::Loading::Wait,
                      PixelOrder order = PixelOrder::Rgba);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws at a new size from now on (a resized window); textures are kept.
    void Resize(int width, int height);

    // Draws the frame with the engine camera's half-height over this picture's aspect.
    void Draw(Engine& engine);
    // Draws the frame only when it differs from the last one drawn, and then only the rows
    // that changed (ChangedRows()). False: the picture already shows this frame.
    bool DrawChanges(Engine& engine);
    const std::vector<RowSpan>& ChangedRows() const;
    // The same, drawn straight into `screen` (32-bit pixels in this renderer's order) with the
    // picture's top-left at (x, y), instead of into this renderer's own picture: nothing is
    // copied afterwards. The pixels there must still be the frame drawn there last; a new
    // screen or place, or Invalidate, draws the whole frame.
    bool DrawChangesInto(Engine& engine, SDL_Surface* screen, int x, int y);
    // The next frame is drawn whole (the screen it is drawn into lost its pixels).
    void Invalidate();
    // Writes the last drawn frame as a PNG. False (and a log line) when it cannot.
    bool SavePng(const std::string& path);
    // The drawn colour at a pixel (tests).
    Color PixelAt(int x, int y) const;
    // The picture itself (RGBA32 or BGRA32, as the order), for showing it in a window.
    SDL_Surface* surface() const { return surface_; }

    SceneRenderer& scene() { return *scene_; }
    const SoftBackend& backend() const { return *backend_; }
    SoftBackend& backend() { return *backend_; }

  private:
    // Points the backend at surface_ again after drawing into a screen.
    void DrawOwn();

    int width_, height_;
    Log& log_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SoftBackend> backend_;
    std::unique_ptr<SceneRenderer> scene_;
    // Where the backend draws when not into surface_ (DrawChangesInto), or null.
    SDL_Surface* into_ = nullptr;
    int intoX_ = 0, intoY_ = 0;
};

}  // namespace platform
