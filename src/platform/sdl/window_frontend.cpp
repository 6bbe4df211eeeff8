#include "platform/sdl/window_frontend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {
namespace {

// True when the renderer draws with OpenGL emulated on the processor (Mesa's llvmpipe or
// softpipe, as under Xvfb): our rasteriser is faster there, and draws exactly what the
// screenshots show.
bool EmulatedGl(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
           std::strstr(name, "Software");
}

// A machine without a graphics device node (a container, a CI runner) could only emulate
// OpenGL, and merely starting that emulation costs some 60 MB; we draw ourselves there.
bool HasGraphicsDevice() {
#if defined(__linux__)
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

// The byte order of a window surface's pixels when our rasteriser can draw straight into it.
std::optional<PixelOrder> DrawableOrder(const SDL_Surface& screen) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return std::nullopt;
    switch (screen.format->format) {
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_XRGB8888:
            return PixelOrder::Bgra;
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_XBGR8888:
            return PixelOrder::Rgba;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool WindowFrontend::SetIcon(const std::string& svgPath, int pixels, std::string* error) {
    SDL_RWops* file = SDL_RWFromFile(svgPath.c_str(), "rb");
    SDL_Surface* icon = file ? IMG_LoadSizedSVG_RW(file, pixels, pixels) : nullptr;
    if (file) SDL_RWclose(file);
    if (!icon) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

std::unique_ptr<WindowFrontend> WindowFrontend::Open(int width, int height,
                                                     const std::string& title, std::string* error) {
    PointerInput::ConfigureHints();
    // Without a display SDL would settle on its invisible "offscreen" driver and the game
    // would crawl along in real time showing nothing; the headless front end does better.
    // A driver named in SDL_VIDEODRIVER (tests use "dummy") is taken as asked.
    const bool driverAsked = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverAsked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        if (error) *error = "no display";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverAsked && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        if (error) *error = std::string("no display, only the ") + driver + " video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<WindowFrontend> f(new WindowFrontend());
    f->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE);
    if (!f->window_) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Software frames go straight to the window system; left to itself SDL would route the
    // window's surface through an OpenGL texture, emulated on the processor under Xvfb.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (HasGraphicsDevice() || SDL_getenv("SDL_RENDER_DRIVER")) {
        f->renderer_ = SDL_CreateRenderer(f->window_, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    SDL_RendererInfo info;
    if (f->renderer_ && SDL_GetRendererInfo(f->renderer_, &info) == 0 &&
        ((info.flags & SDL_RENDERER_SOFTWARE) || EmulatedGl(info))) {
        // SDL's software triangles are far slower than our rasteriser: use that instead.
        SDL_DestroyRenderer(f->renderer_);
        f->renderer_ = nullptr;
    }
    if (!f->renderer_) {
        SDL_Surface* screen = SDL_GetWindowSurface(f->window_);
        if (!screen) {
            if (error) *error = SDL_GetError();
            return nullptr;  // the destructor closes the window
        }
        // The first copy into the window's surface and the first show of it cost as much as
        // drawing a whole frame (the memory is touched for the first time, the window system
        // sets up its shared picture): pay for them here, before the first frame, with black.
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        SDL_UpdateWindowSurface(f->window_);
    }
    if (f->renderer_) {
        f->backend_ = std::make_unique<SdlRendererBackend>(f->renderer_);
        f->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(f->window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        f->frameSeconds_ = 1.0 / mode.refresh_rate;
    }
    f->schedule_ = StepSchedule(f->frameSeconds_);
    f->aspectW_ = width;
    f->aspectH_ = height;
    SDL_GetWindowSize(f->window_, &f->width_, &f->height_);
    f->FitPicture();
    return f;
}

WindowFrontend::~WindowFrontend() {
    // Textures before their backend, the backend before its renderer.
    shot_.reset();
    software_.reset();
    scene_.reset();
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void WindowFrontend::FitPicture() {
    picture_ = FitAspect(width_, height_, aspectW_, aspectH_);
}

WindowView WindowFrontend::PointerView(float halfHeight) const {
    return WindowView{View{halfHeight, std::max(1, picture_.w), std::max(1, picture_.h)}, picture_,
                      width_, height_};
}

bool WindowFrontend::PumpEvents(Engine& engine) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            open = false;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            width_ = e.window.data1;
            height_ = e.window.data2;
            FitPicture();
            exposed_ = true;
        } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                 e.window.event == SDL_WINDOWEVENT_SHOWN ||
                                                 e.window.event == SDL_WINDOWEVENT_RESTORED)) {
            exposed_ = true;
        } else if (const auto key = PointerInput::ToGameKey(e)) {
            engine.keys.Press(*key);
        } else if (e.type == SDL_TEXTINPUT) {
            engine.keys.Type({.typed = e.text.text});
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) {
            engine.keys.Type({.backspace = true});
        } else {
            input_.Handle(e, PointerView(engine.camera.orthographicSize), engine.touch);
        }
    }
    return open;
}

bool WindowFrontend::Hidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void WindowFrontend::Present(Engine& engine) {
    presented_ = false;
    if (drawEngine_ != &engine) {
        scene_.reset();
        software_.reset();
        drawEngine_ = &engine;
    }
    if (Hidden()) return;  // the game keeps time; nobody would see a frame
    if (renderer_) {
        PresentRenderer(engine);
    } else {
        PresentSoftware(engine);
    }
}

void WindowFrontend::PresentRenderer(Engine& engine) {
    if (!scene_) {
        scene_ = std::make_unique<SceneRenderer>(*backend_, engine.resources, engine.log,
                                                 PictureCache::Loading::Background);
    }
    if (picture_.w <= 0 || picture_.h <= 0) return;
    if (exposed_) scene_->Invalidate();
    // The renderer's back buffer is not kept between presents: a change redraws it all.
    if (!scene_->Build(engine, picture_.w, picture_.h)) return;
    exposed_ = false;
    const SDL_Rect viewport{picture_.x, picture_.y, picture_.w, picture_.h};
    SDL_RenderSetViewport(renderer_, &viewport);
    scene_->Submit();
    SDL_RenderPresent(renderer_);
    presented_ = true;
    ++framesDrawn_;
}

void WindowFrontend::PresentSoftware(Engine& engine) {
    // The window's surface changes with its size; ask for it every frame.
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    // The surface may already have the new size before the resize event arrives.
    const PixelRect fit = FitAspect(screen->w, screen->h, aspectW_, aspectH_);
    if (fit.w <= 0 || fit.h <= 0) return;
    // Where the window's pixels allow it, frames are drawn straight into them; otherwise into
    // a picture of our own that is copied over, converted.
    const std::optional<PixelOrder> direct = DrawableOrder(*screen);
    const PixelOrder order = direct.value_or(PixelOrder::Rgba);
    if (!software_ || software_->backend().Order() != order) {
        software_ = std::make_unique<OffscreenRenderer>(fit.w, fit.h, engine.resources, engine.log,
                                                        PictureCache::Loading::Background, order);
        // A frame that one thread draws well within the period is drawn by it alone: a step
        // and the drawing stay under the period even so.
        software_->backend().SetAloneBudget(frameSeconds_ * 0.6);
    }
    software_->Resize(fit.w, fit.h);
    if (screen != screen_) exposed_ = true;
    const bool bars = fit.w != screen->w || fit.h != screen->h;
    bool drew = false;
    if (direct) {
        if (exposed_) {
            if (bars) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            software_->Invalidate();
        }
        drew = software_->DrawChangesInto(engine, screen, fit.x, fit.y);
    } else {
        drew = software_->DrawChanges(engine);
    }
    if (!software_->surface() || (!drew && !exposed_)) return;
    if (exposed_) {
        if (!direct) {
            if (bars) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            SDL_Rect at{fit.x, fit.y, fit.w, fit.h};
            SDL_BlitSurface(software_->surface(), nullptr, screen, &at);
        }
        SDL_UpdateWindowSurface(window_);
    } else {
        // Only the parts that changed go to the window.
        std::vector<SDL_Rect> rects;
        for (const RowSpan& span : software_->ChangedRows()) {
            SDL_Rect from{span.left, span.begin, span.Columns(), span.Rows()};
            SDL_Rect to{fit.x + span.left, fit.y + span.begin, span.Columns(), span.Rows()};
            if (!direct) SDL_BlitSurface(software_->surface(), &from, screen, &to);
            rects.push_back(to);
        }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    }
    screen_ = screen;
    exposed_ = false;
    presented_ = true;
    ++framesDrawn_;
}

bool WindowFrontend::WaitForNextStep(Engine& engine) {
    // Vsync held the presented frame to the display; a skipped frame waits here instead.
    if (vsync_ && presented_) {
        schedule_.Restart();
        return true;
    }
    const Uint64 freq = SDL_GetPerformanceFrequency();
    auto seconds = [freq] { return double(SDL_GetPerformanceCounter()) / double(freq); };
    const double due = schedule_.Next(seconds());
    while (true) {
        const int timeout = StepSchedule::TimeoutMs(seconds(), due);
        if (timeout <= 0) return true;
        // An event ends the wait early; it is handed on at once and the wait goes on, so the
        // steps keep their rate however fast the pointer moves.
        if (SDL_WaitEventTimeout(nullptr, timeout) == 1 && !PumpEvents(engine)) return false;
    }
}

bool WindowFrontend::SaveScreenshot(Engine& engine, const std::string& path) {
    if (!shot_ || shotEngine_ != &engine) {
        shot_ = std::make_unique<OffscreenRenderer>(engine.config().screenWidth,
                                                    engine.config().screenHeight, engine.resources,
                                                    engine.log);
        shotEngine_ = &engine;
    }
    if (!shot_->ok()) return false;
    // The picture has the virtual screen's aspect even when the window was resized.
    shot_->Draw(engine);
    return shot_->SavePng(path);
}

}  // namespace platform
