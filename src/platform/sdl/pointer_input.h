#pragma once
// Turns SDL mouse and finger events into the touch layer's pointer calls, in world units.
// The touch layer follows one pointer: the left mouse button, or the first finger down;
// other fingers are ignored until it lifts. Touches are not also taken as mouse events.
// A mouse moving with no button held hovers; the game's keys come through GameKey.
#include <cstdint>
#include <optional>

#include "platform/keys.h"
#include "platform/sdl/view.h"

union SDL_Event;

namespace platform {

class Touch;

class PointerInput {
  public:
    // Must run before the video subsystem starts: it keeps SDL from turning touches into
    // mouse events (we read both and would see every touch twice).
    static void ConfigureHints();

    // Handles the event when it is a pointer event; `view` maps window pixels to the world.
    // Returns true when the event was a pointer event.
    bool Handle(const SDL_Event& event, const WindowView& view, Touch& touch);

    bool Down() const { return mouseDown_ || fingerDown_; }

    // The game key of a key press (Escape, Enter), or none.
    static std::optional<GameKey> ToGameKey(const SDL_Event& event);

  private:
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
};

}  // namespace platform
