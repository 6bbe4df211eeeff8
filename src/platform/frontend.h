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
    // Draws the frame (nothing in a headless run without screenshots). A window draws only
    // when something on screen changed, and nothing while it is minimised or hidden.
    virtual void Present(Engine& engine) = 0;
    // Waits until the next step is due, handing input that arrives meanwhile to the engine.
    // False when the user closed the window. Returns at once where steps follow each other
    // as fast as the machine goes.
    virtual bool WaitForNextStep(Engine&) { return true; }
    // Renders the present frame offscreen and writes a PNG. False (and a log line) on failure.
    virtual bool SaveScreenshot(Engine& engine, const std::string& path) = 0;
    // True: the loop paces itself to the wall clock (a window). False: steps as fast as it can.
    virtual bool RealTime() const = 0;
};

}  // namespace platform
