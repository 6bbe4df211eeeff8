#pragma once
// A software renderer drawing into a picture in memory, at a fixed pixel size. Screenshots of
// both front ends use it, and the headless front end draws nothing else, so it needs neither
// a display nor a video driver.
#include <memory>
#include <string>

#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform {

class Engine;
class Log;
class Resources;
class SceneRenderer;

class OffscreenRenderer {
  public:
    OffscreenRenderer(int width, int height, const Resources& resources, Log& log);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the frame with the engine camera's half-height over this picture's aspect.
    void Draw(Engine& engine);
    // Writes the last drawn frame as a PNG. False (and a log line) when it cannot.
    bool SavePng(const std::string& path);
    // The drawn colour at a pixel (tests).
    Color PixelAt(int x, int y) const;

    SceneRenderer& scene() { return *scene_; }

  private:
    int width_, height_;
    Log& log_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace platform
