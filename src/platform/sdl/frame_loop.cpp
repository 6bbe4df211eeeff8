/*
 * Drives the engine frame by frame: pump events, step, take a due screenshot, present, then wait.
 * The front end decides whether steps follow the wall clock or a fixed length, and StepSchedule
 * works out when steps fall due.
 */
#include "platform/sdl/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine.h"
#include "platform/frontend.h"

namespace platform {
namespace {
// The clock sums float steps, so "at 4 s" must not miss the frame that lands a hair short.
constexpr double kTimeSlack = 1e-4;
}  // namespace

double StepSchedule::Next(double now) {
    // With a period of 0.016 and due_ at 1.000, a call at 1.010 returns 1.016; one at 1.020 is
    // over a period late, so it restarts there and returns 1.036 instead of rushing through missed
    // steps.
    if (due_ < 0 || now > due_ + period_) due_ = now;
    due_ += period_;
    return due_;
}

int StepSchedule::TimeoutMs(double now, double due) {
    if (due <= now) return 0;
    // Rounded up so the wait doesn't end early; the tiny subtraction keeps float noise from
    // turning 16 ms into 17.
    return int(std::ceil((due - now) * 1000 - 1e-9));
}

double LoopEnd(const LoopOptions& o) {
    double end = o.runFor;
    // A pending screenshot extends a shorter run; a negative end means no time limit.
    if (!o.screenshotPath.empty()) end = std::max(end, o.screenshotAt);
    return end;
}

int RunFrameLoop(Engine& engine, Frontend& frontend, const LoopOptions& options) {
    using WallClock = std::chrono::steady_clock;
    const double end = LoopEnd(options);
    bool shotPending = !options.screenshotPath.empty();
    int exitCode = 0;
    auto last = WallClock::now();
    bool first = true;
    while (true) {
        const auto frameStart = WallClock::now();
        if (!frontend.PumpEvents(engine)) break;
        float dt = kFixedStep;
        if (frontend.RealTime()) {
            const auto now = WallClock::now();
            if (!first) {
                dt = std::min(std::chrono::duration<float>(now - last).count(), kLongestStep);
            }
            last = now;
        }
        first = false;
        engine.Step(dt);
        const double now = engine.clock.Now();
        // Checked before the end test, so a shot due at the very end is still taken.
        if (shotPending && now + kTimeSlack >= options.screenshotAt) {
            shotPending = false;
            if (!frontend.SaveScreenshot(engine, options.screenshotPath)) exitCode = 1;
        }
        if (end >= 0 && now + kTimeSlack >= end) break;
        if (engine.QuitRequested()) break;
        frontend.Present(engine);
        if (options.frameSeconds) {
            options.frameSeconds->push_back(
                std::chrono::duration<float>(WallClock::now() - frameStart).count());
        }
        if (!frontend.WaitForNextStep(engine)) break;
    }
    return exitCode;
}

}  // namespace platform
