// The frame loop: fixed steps headless, input before the step and drawing after it, the
// screenshot at its simulated time, and the end of the run where the options put it.
#include "platform/sdl/frame_loop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless_frontend.h"
#include "platform/sdl/png_file.h"
#include "test_scene.h"

namespace {

// Records what the loop asks of a front end, and when.
class ScriptedFrontend : public platform::Frontend {
  public:
    bool PumpEvents(platform::Engine& e) override {
        log += "p";
        pumpTimes.push_back(e.clock.Now());
        return closeAtFrame < 0 || e.clock.Frame() < closeAtFrame;
    }
    void Present(platform::Engine&) override { log += "d"; }
    bool SaveScreenshot(platform::Engine& e, const std::string&) override {
        log += "s";
        shotAt = e.clock.Now();
        return shotSucceeds;
    }
    bool RealTime() const override { return false; }

    std::string log;
    std::vector<double> pumpTimes;
    double shotAt = -1;
    long closeAtFrame = -1;
    bool shotSucceeds = true;
};

}  // namespace

TEST(FrameLoop, RunsFixedStepsUntilTheSimulatedEnd) {
    fetest::TestEngine t;
    ScriptedFrontend f;
    platform::LoopOptions o;
    o.runFor = 2;
    EXPECT_EQ(platform::RunFrameLoop(*t.engine, f, o), 0);
    EXPECT_EQ(t.engine->clock.Frame(), 120);
    EXPECT_NEAR(t.engine->clock.Now(), 2, 1e-3);
    EXPECT_FLOAT_EQ(t.engine->clock.DeltaTime(), 1.0f / 60);
    // Input, step, draw for every frame but the last, which ends before drawing.
    EXPECT_EQ(f.log.substr(0, 4), "pdpd");
    EXPECT_EQ(f.log.size(), 120u * 2 - 1);
    EXPECT_EQ(f.log.back(), 'p');
}

TEST(FrameLoop, ScreenshotAtItsTimeThenStopsUnlessTheRunIsLonger) {
    {
        fetest::TestEngine t;
        ScriptedFrontend f;
        platform::LoopOptions o;
        o.screenshotPath = "unused.png";
        o.screenshotAt = 0.5;
        EXPECT_EQ(platform::RunFrameLoop(*t.engine, f, o), 0);
        EXPECT_NEAR(f.shotAt, 0.5, 1e-3);
        EXPECT_NEAR(t.engine->clock.Now(), 0.5, 1e-3);  // no --run-for: the shot ends the run
    }
    {
        fetest::TestEngine t;
        ScriptedFrontend f;
        platform::LoopOptions o;
        o.runFor = 1;
        o.screenshotPath = "unused.png";
        o.screenshotAt = 0.25;
        EXPECT_EQ(platform::RunFrameLoop(*t.engine, f, o), 0);
        EXPECT_NEAR(f.shotAt, 0.25, 1e-3);
        EXPECT_NEAR(t.engine->clock.Now(), 1, 1e-3);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), 's'), 1);
    }
    {
        fetest::TestEngine t;
        ScriptedFrontend f;
        platform::LoopOptions o;
        o.runFor = 0.5;
        o.screenshotPath = "unused.png";
        o.screenshotAt = 1.5;  // later than the run: the run waits for it
        EXPECT_EQ(platform::RunFrameLoop(*t.engine, f, o), 0);
        EXPECT_NEAR(f.shotAt, 1.5, 1e-3);
    }
}

TEST(FrameLoop, AFailedScreenshotIsAnErrorAndClosingTheWindowEndsTheRun) {
    fetest::TestEngine t;
    ScriptedFrontend f;
    f.shotSucceeds = false;
    platform::LoopOptions o;
    o.screenshotPath = "unused.png";
    o.screenshotAt = 0.1;
    EXPECT_EQ(platform::RunFrameLoop(*t.engine, f, o), 1);

    fetest::TestEngine t2;
    ScriptedFrontend closing;
    closing.closeAtFrame = 30;
    EXPECT_EQ(platform::RunFrameLoop(*t2.engine, closing, platform::LoopOptions{}), 0);
    EXPECT_EQ(t2.engine->clock.Frame(), 30);
}

TEST(FrameLoop, HeadlessRunWritesTheScreenshotOfThatMoment) {
    fetest::TestEngine t(640, 480);
    auto& e = *t.engine;
    // A square moving right at 2 units a second; at 1.5 s it stands at x = 3.
    platform::Node& n = fetest::AddSquare(e, "Test/Red", {0, 0, 0}, 1);
    e.OnFrame(n, [&n](float dt) { n.localPosition.x += 2 * dt; });
    platform::HeadlessFrontend frontend;
    platform::LoopOptions o;
    o.screenshotPath = (std::filesystem::path(t.assets.dir()) / "moving.png").string();
    o.screenshotAt = 1.5;
    ASSERT_EQ(platform::RunFrameLoop(e, frontend, o), 0);
    const auto img = platform::ReadPng(o.screenshotPath);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 640);
    EXPECT_EQ(img->height, 480);
    const float ppu = 480 / 10.0f;
    EXPECT_GT(img->At(int(320 + 3 * ppu), 240).r, 0.9f);
    EXPECT_LT(img->At(320, 240).r, 0.1f);
}
