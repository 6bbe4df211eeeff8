// The window front end on SDL's dummy video driver (no display needed): mouse presses reach
// the touch layer at the world point under them, a resized window keeps the table's aspect
// between bars, and a screenshot has the virtual screen's size even after a resize.
#include "platform/sdl/window_frontend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/sdl/offscreen.h"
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

// The table is laid out for the aspect the window opened with: a resized window shows the same
// picture scaled to fit between bars, the pointer lands where the picture shows a thing, and a
// screenshot keeps the virtual screen's size.
TEST(WindowFrontend, AResizedWindowShowsTheSamePictureBetweenBars) {
    fetest::TestEngine t(640, 360);
    auto& e = *t.engine;
    auto f = OpenDummyWindow(640, 360);
    ASSERT_TRUE(f);
    platform::Node& button = fetest::AddSquare(e, "Test/Red", {3, 1, 0}, 2);
    int clicks = 0;
    platform::TouchArea area;
    area.halfExtents = {1, 1, 0};
    area.onClick = [&clicks] { ++clicks; };
    button.touch = area;
    auto click = [&](int x, int y) {
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        ASSERT_TRUE(f->PumpEvents(e));
        e.Step(1.0f / 60);
    };

    struct Case {
        int w, h;
        platform::PixelRect picture;
    };
    for (const Case& c : {Case{900, 360, {130, 0, 640, 360}},     // wider: bars left and right
                          Case{640, 720, {0, 180, 640, 360}},     // taller: bars above and below
                          Case{1280, 720, {0, 0, 1280, 720}}}) {  // larger, same aspect
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        PushResize(c.w, c.h);
        ASSERT_TRUE(f->PumpEvents(e));
        EXPECT_EQ(e.camera.screenWidth, 640);
        EXPECT_EQ(e.camera.screenHeight, 360);
        const platform::PixelRect p = f->picture();
        EXPECT_EQ(p.x, c.picture.x);
        EXPECT_EQ(p.y, c.picture.y);
        EXPECT_EQ(p.w, c.picture.w);
        EXPECT_EQ(p.h, c.picture.h);

        // The button drawn at (3, 1) is pressed at its place in the fitted picture.
        const platform::View v{5, p.w, p.h};
        float px, py;
        v.ToPixels({3, 1, 0}, px, py);
        const int before = clicks;
        click(p.x + int(px), p.y + int(py));
        EXPECT_EQ(clicks, before + 1);
        // A press on a bar touches nothing.
        if (p.x > 0 || p.y > 0) {
            click(p.x / 2, p.y / 2);
            EXPECT_EQ(clicks, before + 1);
        }
        f->Present(e);
    }

    const std::string path = (std::filesystem::path(t.assets.dir()) / "w.png").string();
    ASSERT_TRUE(f->SaveScreenshot(e, path));
    const auto img = platform::ReadPng(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 640);
    EXPECT_EQ(img->height, 360);
    EXPECT_GT(img->At(320 + 3 * 36, 180 - 36).r, 0.9f);
}

// A window draws only frames that differ, nothing at all while hidden, and the whole picture
// again when it is shown; the game's time runs on either way.
TEST(WindowFrontend, DrawsOnlyChangedFramesAndNothingWhileHidden) {
    fetest::TestEngine t(640, 360);
    auto& e = *t.engine;
    auto f = OpenDummyWindow(640, 360);
    ASSERT_TRUE(f);
    platform::Node& card = fetest::AddSquare(e, "Test/Red", {0, 0, 0}, 2);
    auto frame = [&] {
        ASSERT_TRUE(f->PumpEvents(e));
        e.Step(1.0f / 60);
        f->Present(e);
    };
    // The first frames draw until the picture has arrived; then the still card draws nothing.
    for (int i = 0; i < 200 && f->FramesDrawn() < 2; ++i) {
        frame();
        SDL_Delay(1);
    }
    for (int i = 0; i < 5; ++i) frame();
    const long settled = f->FramesDrawn();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(f->FramesDrawn(), settled);

    e.tweens.MoveX(card, 2, 0.5f);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(f->FramesDrawn(), settled + 10);

    SDL_HideWindow(SDL_GetWindowFromID(1));
    ASSERT_TRUE(f->Hidden());
    const double before = e.clock.Now();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(f->FramesDrawn(), settled + 10);
    EXPECT_NEAR(e.clock.Now() - before, 20.0 / 60, 1e-4);

    SDL_ShowWindow(SDL_GetWindowFromID(1));
    for (int i = 0; i < 30; ++i) frame();  // the tween ends while shown again
    EXPECT_GT(f->FramesDrawn(), settled + 10);
    EXPECT_NEAR(card.WorldPosition().x, 2, 1e-3);
    const long shown = f->FramesDrawn();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(f->FramesDrawn(), shown);
}

// The software path draws straight into the window's pixels: between its bars the window
// shows exactly the screenshot's picture, frame after frame, where only the moving card's rows
// are drawn again, and the bars stay black.
TEST(WindowFrontend, ShowsTheScreenshotsPixelsBetweenTheBarsAsACardMoves) {
    fetest::TestEngine t(640, 360);
    auto& e = *t.engine;
    auto f = OpenDummyWindow(640, 360);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->software());
    platform::Node& red = fetest::AddSquare(e, "Test/Red", {-2, 0, 0}, 2);
    platform::Node& blue = fetest::AddSquare(e, "Test/Blue", {3, 1, -1}, 3);
    blue.localEuler = {0, 0, 20};
    SDL_SetWindowSize(f->sdlWindow(), 900, 360);
    auto frame = [&] {
        ASSERT_TRUE(f->PumpEvents(e));
        e.Step(1.0f / 60);
        f->Present(e);
    };
    // Until the pictures have arrived in the background and the frames stop changing.
    for (int i = 0; i < 300; ++i) {
        const long before = f->FramesDrawn();
        frame();
        if (i > 10 && f->FramesDrawn() == before) break;
        SDL_Delay(1);
    }
    const platform::PixelRect p = f->picture();
    ASSERT_EQ(p.x, 130);
    platform::OffscreenRenderer shot(640, 360, e.resources, e.log);
    e.tweens.MoveX(red, 4, 0.25f);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        frame();
        shot.Draw(e);
        SDL_Surface* screen = SDL_GetWindowSurface(f->sdlWindow());
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->w, 900);
        long differing = 0, lit = 0;
        for (int y = 0; y < screen->h; ++y) {
            for (int x = 0; x < screen->w; ++x) {
                Uint32 pixel = 0;
                std::memcpy(&pixel,
                            static_cast<const Uint8*>(screen->pixels) + y * screen->pitch + x * 4,
                            4);
                Uint8 r, g, b;
                SDL_GetRGB(pixel, screen->format, &r, &g, &b);
                const bool inPicture = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
                if (!inPicture) {
                    lit += r | g | b ? 1 : 0;
                    continue;
                }
                const auto* s = static_cast<const Uint8*>(shot.surface()->pixels) +
                                (y - p.y) * shot.surface()->pitch + (x - p.x) * 4;
                differing += r != s[0] || g != s[1] || b != s[2];
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(lit, 0);
    }
    EXPECT_NEAR(red.WorldPosition().x, 4, 1e-3);
}
