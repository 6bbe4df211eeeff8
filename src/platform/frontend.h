#pragma once
// What drives an engine: the SDL window or the headless loop. Both step the same Engine.
#include <string>

namespace platform {

class Engine;

class Frontend {
  public:
    virtual ~Frontend() = default;
    // Reads input and feeds it to the engine's touch layer. False when the user closed the
    // window.
    virtual bool PumpEvents(Engine& engine) = 0;
    // Draws the frame (nothing in a headless run without screenshots).
    virtual void Present(Engine& engine) = 0;
    // Renders the present frame offscreen and writes a PNG. False (and a log line) on failure.
    virtual bool SaveScreenshot(Engine& engine, const std::string& path) = 0;
    // True: the loop paces itself to the wall clock (a window). False: steps as fast as it can.
    virtual bool RealTime() const = 0;
};

}  // namespace platform
