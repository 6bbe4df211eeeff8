#pragma once
// The window front end: a resizable window drawn by SDL's renderer (accelerated when there is
// one, software otherwise), mouse and touch fed to the engine's touch layer, frames paced to
// the display's rate. The window's size is the camera's screen: resizing keeps the camera's
// half-height and recomputes its width.
#include <memory>
#include <string>

#include "platform/frontend.h"
#include "platform/sdl/pointer_input.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class OffscreenRenderer;
class SceneRenderer;

class WindowFrontend : public Frontend {
  public:
    // Opens a window of the virtual screen's size. Null, with the reason in *error, when
    // there is no display to open it on.
    static std::unique_ptr<WindowFrontend> Open(int width, int height, const std::string& title,
                                                std::string* error);
    ~WindowFrontend() override;

    bool PumpEvents(Engine& engine) override;
    void Present(Engine& engine) override;
    // Renders at the virtual screen size (not the window's), offscreen, and writes a PNG.
    bool SaveScreenshot(Engine& engine, const std::string& path) override;
    bool RealTime() const override { return true; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool software() const { return software_; }

  private:
    WindowFrontend() = default;
    void FitCamera(Engine& engine) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    int width_ = 0, height_ = 0;
    double frameSeconds_ = 1.0 / 60;
    unsigned long long lastPresent_ = 0;  // performance counter
    PointerInput input_;
    const Engine* sceneEngine_ = nullptr;  // the caches hold that engine's resources
    std::unique_ptr<SceneRenderer> scene_;
    const Engine* shotEngine_ = nullptr;
    std::unique_ptr<OffscreenRenderer> shot_;
};

}  // namespace platform
