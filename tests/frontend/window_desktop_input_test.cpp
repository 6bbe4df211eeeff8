// The window's desktop habits on SDL's dummy driver: Escape and Enter reach the game's key
// listeners, a resting mouse hovers what is under it and shows the hand over a button.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/view.h"
#include "platform/sdl/window_frontend.h"
#include "test_scene.h"

namespace {

// The driver must be chosen before Open starts SDL's video. On failure the error is reported here
// and null is returned, so callers still assert before using the window.
std::unique_ptr<platform::WindowFrontend> OpenDummyWindow(int w, int h) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto f = platform::WindowFrontend::Open(w, h, "test", &error);
    EXPECT_TRUE(f) << error;
    return f;
}

// Pushing only queues a copy of the event; the game hears nothing until PumpEvents takes it from
// the queue.
void PushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

// The zeroed event leaves motion.state at 0, meaning no button is held, which sets this hover
// apart from a drag.
void PushRestingMouse(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

TEST(WindowDesktopInput, EscapeAndEnterReachTheGameOnceAPress) {
    fetest::TestEngine t(800, 600);
    platform::Engine& e = *t.engine;
    auto f = OpenDummyWindow(800, 600);
    ASSERT_TRUE(f);
    std::vector<platform::GameKey> heard;
    platform::Node& owner = e.root().AddChild("Listener");
    e.keys.Listen(owner, [&heard](platform::GameKey k) {
        heard.push_back(k);
        return true;
    });
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_ESCAPE, true);  // the key held down: not a second press
    PushKey(SDLK_RETURN);
    PushKey(SDLK_KP_ENTER);
    // A key with no meaning for the game must add nothing to the list.
    PushKey(SDLK_a);
    ASSERT_TRUE(f->PumpEvents(e));
    EXPECT_EQ(heard,
              (std::vector<platform::GameKey>{platform::GameKey::Escape, platform::GameKey::Enter,
                                              platform::GameKey::Enter}));
}

TEST(WindowDesktopInput, ARestingMouseHoversAndShowsTheHandOverAButton) {
    fetest::TestEngine t(800, 600);
    platform::Engine& e = *t.engine;
    auto f = OpenDummyWindow(800, 600);
    ASSERT_TRUE(f);
    platform::Node& button = fetest::AddSquare(e, "Test/Blue", {2, 1, 0}, 1);
    platform::TouchArea area;
    area.halfExtents = {0.5f, 0.5f, 0};
    area.handCursor = true;
    std::vector<bool> hovers;
    area.onHover = [&hovers](bool over) { hovers.push_back(over); };
    // The node receives a copy, so the area has to be complete, callback included, before this
    // line.
    button.touch = area;
    // The cast is unchecked and relies on the test engine's desktop being the recording one.
    auto& desktop = static_cast<platform::RecordingDesktop&>(e.desktop());

    const platform::View v{5, 800, 600};
    float px, py;
    // At 60 pixels a unit this is about pixel (526, 228), off the button's centre but within its
    // half unit.
    v.ToPixels({2.1f, 1.2f}, px, py);
    PushRestingMouse(int(px), int(py));
    ASSERT_TRUE(f->PumpEvents(e));
    EXPECT_EQ(e.touch.Hovered(), &button);
    EXPECT_EQ(desktop.cursor, platform::Cursor::Hand);
    v.ToPixels({-3, -3}, px, py);
    PushRestingMouse(int(px), int(py));
    ASSERT_TRUE(f->PumpEvents(e));
    EXPECT_EQ(e.touch.Hovered(), nullptr);
    EXPECT_EQ(desktop.cursor, platform::Cursor::Arrow);
    // One call for entering and one for leaving, in that order.
    EXPECT_EQ(hovers, (std::vector<bool>{true, false}));
}

}  // namespace
