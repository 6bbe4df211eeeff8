#pragma once
// The window front end: a resizable window, mouse and touch fed to the engine's touch layer,
// frames paced to the display's rate. With a graphics card the frame is drawn by SDL's
// renderer; without one (or with SDL_RENDER_DRIVER=software) our software rasteriser draws
// it into memory and it is copied to the window. The table is laid out once for the aspect
// the window opens with; a resized window shows the same picture scaled to fit, centred
// between black bars, and the pointer is mapped through the same fit.
//
// Steps stay at the display's rate, but a frame is drawn only when something on screen
// changed; between steps the loop sleeps in SDL's event wait. Minimised or hidden, nothing
// is drawn at all. Pictures load in the background, so a frame never waits for one.
#include <memory>
#include <string>

#include "platform/frontend.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/view.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class OffscreenRenderer;
class SceneRenderer;
class SdlRendererBackend;

class WindowFrontend : public Frontend {
  public:
    // Opens a window of the virtual screen's size. Null, with the reason in *error, when
    // there is no display to open it on.
    static std::unique_ptr<WindowFrontend> Open(int width, int height, const std::string& title,
                                                std::string* error);
    ~WindowFrontend() override;

    bool PumpEvents(Engine& engine) override;
    void Present(Engine& engine) override;
    bool WaitForNextStep(Engine& engine) override;
    // Renders at the virtual screen size (not the window's), offscreen, and writes a PNG.
    bool SaveScreenshot(Engine& engine, const std::string& path) override;
    bool RealTime() const override { return true; }
    // The window's own icon (title bar, task bar) from an SVG drawn at `pixels` square;
    // false, with SDL's reason in *error, when it cannot be read.
    bool SetIcon(const std::string& svgPath, int pixels, std::string* error);

    int width() const { return width_; }
    int height() const { return height_; }
    // Where the game's picture stands in the window.
    PixelRect picture() const { return picture_; }
    // True when our software rasteriser draws the window.
    bool software() const { return renderer_ == nullptr; }
    // Frames drawn so far; a still screen stops adding to it (tests, benchmarks).
    long FramesDrawn() const { return framesDrawn_; }
    // True while the window is minimised or hidden: nothing is drawn.
    bool Hidden() const;
    SDL_Window* sdlWindow() const { return window_; }

  private:
    WindowFrontend() = default;
    void FitPicture();
    WindowView PointerView(float halfHeight) const;
    void PresentRenderer(Engine& engine);
    void PresentSoftware(Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // null: software drawing into the window's surface
    int width_ = 0, height_ = 0;
    int aspectW_ = 16, aspectH_ = 9;  // the virtual screen's, kept through resizes
    PixelRect picture_;
    double frameSeconds_ = 1.0 / 60;
    bool vsync_ = false;      // the renderer waits for the display itself
    bool presented_ = false;  // this frame was shown (vsync has paced it)
    StepSchedule schedule_{1.0 / 60};
    long framesDrawn_ = 0;
    // The window lost its pixels (shown again, exposed, a new surface): copy all next frame.
    bool exposed_ = true;
    const void* screen_ = nullptr;  // the window surface last copied to
    PointerInput input_;
    // The caches hold one engine's resources; a different engine gets fresh ones.
    const Engine* drawEngine_ = nullptr;
    std::unique_ptr<SdlRendererBackend> backend_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<OffscreenRenderer> software_;
    const Engine* shotEngine_ = nullptr;
    std::unique_ptr<OffscreenRenderer> shot_;
};

}  // namespace platform
