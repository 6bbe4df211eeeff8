// Full screen in a real window: an X server of its own (Xvfb, 1600 x 900) with a window
// manager (openbox, as a desktop has one), the game's window going full screen through the
// desktop, its picture saved from the window itself, and back to the window it was.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/sdl/window_frontend.h"
#include "support/processes.h"
#include "test_scene.h"

// SDL's X11 video keeps a buffer of the system's D-Bus library to the end of the process; it is
// not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so";
}

namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 1600, kScreenH = 900;

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// An X display of our own, with a window manager on it.
struct Display {
    support::ChildProcess x, wm;
    int number = -1;

    bool Start() {
        for (int n = 150; n < 250 && number < 0; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                continue;
            }
            const std::string name = ":" + std::to_string(n);
            const std::string screen =
                std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24";
            if (!x.Start({"Xvfb", name, "-screen", "0", screen, "-nolisten", "tcp"},
                         {.outputFile = "/dev/null"})) {
                return false;
            }
            if (!WaitFor([n] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); }, 5)) {
                x.Stop();
                continue;
            }
            number = n;
            setenv("DISPLAY", name.c_str(), 1);
        }
        if (number < 0) return false;
        return wm.Start({"openbox"}, {.outputFile = "/dev/null"});
    }
};

// Pumps and draws until `done` holds, at most `seconds`.
bool RunWindow(platform::WindowFrontend& f, platform::Engine& e, const std::function<bool()>& done,
               double seconds) {
    return WaitFor(
        [&] {
            f.PumpEvents(e);
            e.Step(1 / 60.f);
            f.Present(e);
            return done();
        },
        seconds);
}

TEST(FullScreen, AWindowGoesFullScreenAtTheDisplaysSizeWithBarsAndComesBack) {
    if (!OnPath("Xvfb") || !OnPath("openbox")) GTEST_SKIP() << "needs Xvfb and openbox";
    Display display;
    ASSERT_TRUE(display.Start());
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_RENDER_DRIVER", "software", 1);  // the window's own surface holds the picture
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the manager takes over

    fetest::TestEngine t(1024, 768);  // a tablet's 4:3 on a 16:9 screen: bars at the sides
    platform::Engine& e = *t.engine;
    fetest::AddSquare(e, "Test/Blue", {0, 0, 0}, 20);  // fills the table's picture
    std::string error;
    auto f = platform::WindowFrontend::Open(1024, 768, "full screen test", &error);
    ASSERT_TRUE(f) << error;
    platform::SdlDesktop desktop;
    desktop.BindWindow(f->sdlWindow());
    RunWindow(
        *f, e, [] { return false; }, 0.5);

    desktop.SetFullScreen(true);
    EXPECT_TRUE(RunWindow(
        *f, e, [&] { return f->width() == kScreenW && f->height() == kScreenH; }, 5))
        << f->width() << "x" << f->height();
    const platform::PixelRect picture = f->picture();
    EXPECT_EQ(picture.h, kScreenH);
    EXPECT_EQ(picture.w, kScreenH * 4 / 3);
    EXPECT_EQ(picture.x, (kScreenW - kScreenH * 4 / 3) / 2);

    // The window's own pixels, as the screen shows them.
    RunWindow(
        *f, e, [] { return false; }, 0.3);
    SDL_Surface* surface = SDL_GetWindowSurface(f->sdlWindow());
    ASSERT_TRUE(surface);
    const fs::path shot =
        fs::temp_directory_path() / ("full-screen-" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(IMG_SavePNG(surface, shot.c_str()), 0) << IMG_GetError();
    const auto image = platform::ReadPng(shot.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kScreenW);
    EXPECT_EQ(image->height, kScreenH);
    const platform::Color bar = image->At(picture.x / 2, kScreenH / 2);
    const platform::Color table = image->At(kScreenW / 2, kScreenH / 2);
    EXPECT_LT(bar.r + bar.g + bar.b, 0.05f);       // black beside the table
    EXPECT_GT(table.r + table.g + table.b, 0.2f);  // the table's picture in the middle
    fs::remove(shot);

    desktop.SetFullScreen(false);
    EXPECT_TRUE(RunWindow(
        *f, e, [&] { return f->width() == 1024 && f->height() == 768; }, 5))
        << f->width() << "x" << f->height();
    f.reset();
}

}  // namespace
