// The window front end on SDL's dummy video driver (no display needed): the camera follows
// the window's size, mouse presses reach the touch layer at the world point under them, and
// a screenshot has the virtual screen's size even after a resize.
#include "platform/sdl/window_frontend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/png_file.h"
#include "platform/sdl/view.h"
#include "test_scene.h"

namespace {

std::unique_ptr<platform::WindowFrontend> OpenDummyWindow(int w, int h) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto f = platform::WindowFrontend::Open(w, h, "test", &error);
    EXPECT_TRUE(f) << error;
    return f;
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        e.button.clicks = 1;
    }
    SDL_PushEvent(&e);
}

void PushResize(int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    SDL_PushEvent(&e);
}

}  // namespace

TEST(WindowFrontend, MouseClickReachesTheButtonUnderIt) {
    fetest::TestEngine t(800, 600);
    auto& e = *t.engine;
    auto f = OpenDummyWindow(800, 600);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->RealTime());

    platform::Node& button = fetest::AddSquare(e, "Test/Blue", {2, 1, 0}, 1);
    int clicks = 0;
    platform::TouchArea area;
    area.halfExtents = {0.5f, 0.5f, 0};
    area.onClick = [&clicks] { ++clicks; };
    button.touch = area;

    ASSERT_TRUE(f->PumpEvents(e));
    e.Step(1.0f / 60);
    const platform::View v{5, 800, 600};
    float px, py;
    v.ToPixels({2.1f, 1.2f}, px, py);
    PushMouse(SDL_MOUSEBUTTONDOWN, int(px), int(py));
    PushMouse(SDL_MOUSEBUTTONUP, int(px), int(py));
    ASSERT_TRUE(f->PumpEvents(e));
    e.Step(1.0f / 60);
    EXPECT_EQ(clicks, 1);

    // A press beside the button does nothing.
    v.ToPixels({0, 0}, px, py);
    PushMouse(SDL_MOUSEBUTTONDOWN, int(px), int(py));
    PushMouse(SDL_MOUSEBUTTONUP, int(px), int(py));
    ASSERT_TRUE(f->PumpEvents(e));
    e.Step(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    f->Present(e);
}

TEST(WindowFrontend, DraggingMovesTheHeldCardWithThePointer) {
    fetest::TestEngine t(800, 600);
    auto& e = *t.engine;
    auto f = OpenDummyWindow(800, 600);
    ASSERT_TRUE(f);
    platform::Node& card = fetest::AddSquare(e, "Test/Red", {0, 0, 0}, 2);
    int picked = 0, dropped = 0;
    platform::TouchArea area;
    area.halfExtents = {1, 1, 0};
    area.draggable = true;
    area.onPickup = [&picked] { ++picked; };
    area.onDrop = [&dropped] { ++dropped; };
    card.touch = area;

    // 60 pixels a unit: (400, 300) is the centre.
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 300);
    ASSERT_TRUE(f->PumpEvents(e));
    e.Step(1.0f / 60);
    PushMouse(SDL_MOUSEMOTION, 400 + 120, 300 - 60);  // two right, one up
    ASSERT_TRUE(f->PumpEvents(e));
    e.Step(1.0f / 60);
    PushMouse(SDL_MOUSEBUTTONUP, 400 + 120, 300 - 60);
    ASSERT_TRUE(f->PumpEvents(e));
    e.Step(1.0f / 60);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(dropped, 1);
    EXPECT_NEAR(card.WorldPosition().x, 2, 0.05);
    EXPECT_NEAR(card.WorldPosition().y, 1, 0.05);
}

TEST(WindowFrontend, ResizeKeepsTheHalfHeightAndScreenshotsKeepTheVirtualSize) {
    fetest::TestEngine t(640, 360);
    auto& e = *t.engine;
    auto f = OpenDummyWindow(640, 360);
    ASSERT_TRUE(f);
    fetest::AddSquare(e, "Test/Red", {0, 0, 0}, 2);
    ASSERT_TRUE(f->PumpEvents(e));
    EXPECT_EQ(e.camera.screenWidth, 640);
    PushResize(900, 360);
    ASSERT_TRUE(f->PumpEvents(e));
    EXPECT_EQ(e.camera.screenWidth, 900);
    EXPECT_EQ(e.camera.screenHeight, 360);
    EXPECT_FLOAT_EQ(e.camera.HalfHeight(), 5);
    EXPECT_NEAR(e.camera.HalfWidth(), 12.5f, 1e-4);
    f->Present(e);

    const std::string path = (std::filesystem::path(t.assets.dir()) / "w.png").string();
    ASSERT_TRUE(f->SaveScreenshot(e, path));
    const auto img = platform::ReadPng(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 640);
    EXPECT_EQ(img->height, 360);
    EXPECT_GT(img->At(320, 180).r, 0.9f);
}
