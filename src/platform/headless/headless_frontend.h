#pragma once
// The headless front end: no window, no input, no sound device. The loop steps it a fixed
// 1/60 s as fast as the machine goes. Screenshots still work: the frame is drawn by a software
// renderer into memory at the virtual screen's size.
#include <memory>
#include <string>

#include "platform/frontend.h"

namespace platform {

class OffscreenRenderer;

class HeadlessFrontend : public Frontend {
  public:
    HeadlessFrontend();
    ~HeadlessFrontend() override;

    bool PumpEvents(Engine& engine) override;
    void Present(Engine& engine) override;
    bool SaveScreenshot(Engine& engine, const std::string& path) override;
    bool RealTime() const override { return false; }

    // Draws the present frame offscreen without saving it (tests, benchmarks). Kept between
    // calls, so pictures are loaded once.
    OffscreenRenderer& RenderOffscreen(Engine& engine);

  private:
    const Engine* engine_ = nullptr;
    std::unique_ptr<OffscreenRenderer> offscreen_;
};

}  // namespace platform
