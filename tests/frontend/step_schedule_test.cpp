// When a window's loop wakes: the wait lasts until the next step is due, on a schedule that
// keeps the average rate however the millisecond waits round.
#include <gtest/gtest.h>

#include "platform/sdl/frame_loop.h"

using platform::StepSchedule;

TEST(StepSchedule, TheWaitLastsUntilTheNextDueStep) {
    struct Case {
        double now, due;
        int ms;
    };
    const Case cases[] = {
        {0, 1.0 / 60, 17},       // a whole frame: 16.7 ms, rounded up, never short
        {0.010, 1.0 / 60, 7},    // the frame's work took 10 ms
        {0.0166, 1.0 / 60, 1},   // a hair short still waits, not spins
        {1.0 / 60, 1.0 / 60, 0}, // due
        {0.020, 1.0 / 60, 0},    // late
        {5.0, 5.0 + 0.004, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepSchedule::TimeoutMs(c.now, c.due), c.ms) << c.now << " -> " << c.due;
    }
}

TEST(StepSchedule, StepsKeepTheirRateAndALateFrameStartsAfresh) {
    const double period = 1.0 / 60;
    StepSchedule s(period);
    EXPECT_NEAR(s.Next(10.0), 10.0 + period, 1e-12);
    // Work of varying length does not drift the schedule: the steps stay a period apart.
    EXPECT_NEAR(s.Next(10.001), 10.0 + 2 * period, 1e-12);
    EXPECT_NEAR(s.Next(10.0 + 2 * period + 0.012), 10.0 + 3 * period, 1e-12);
    // A frame more than a period late: the next step follows it by a period, no burst.
    EXPECT_NEAR(s.Next(11.0), 11.0 + period, 1e-12);
    s.Restart();
    EXPECT_NEAR(s.Next(12.0), 12.0 + period, 1e-12);
}
