/*
 * Runs an engine with no window: pumping events only copies the configured screen size to the
 * camera, and presenting draws nothing. Rendering happens on request, and a screenshot is one such
 * render followed by a PNG write.
 */
#include "platform/headless/headless_frontend.h"

#include "platform/engine.h"
#include "platform/sdl/offscreen.h"

namespace platform {

HeadlessFrontend::HeadlessFrontend() = default;
HeadlessFrontend::~HeadlessFrontend() = default;

bool HeadlessFrontend::PumpEvents(Engine& engine) {
    // The camera's screen is the virtual one: there is no window to resize it.
    engine.camera.screenWidth = engine.config().screenWidth;
    engine.camera.screenHeight = engine.config().screenHeight;
    return true;
}

void HeadlessFrontend::Present(Engine&) {}

OffscreenRenderer& HeadlessFrontend::RenderOffscreen(Engine& engine) {
    // The renderer takes its size, resources and log at construction, so another engine needs a
    // new one.
    if (!offscreen_ || engine_ != &engine) {
        offscreen_ = std::make_unique<OffscreenRenderer>(engine.config().screenWidth,
                                                         engine.config().screenHeight,
                                                         engine.resources, engine.log);
        engine_ = &engine;
    }
    offscreen_->Draw(engine);
    return *offscreen_;
}

bool HeadlessFrontend::SaveScreenshot(Engine& engine, const std::string& path) {
    OffscreenRenderer& r = RenderOffscreen(engine);
    return r.ok() && r.SavePng(path);
}

}  // namespace platform
