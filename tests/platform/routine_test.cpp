#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_fixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

struct Journal {
    std::vector<std::string> lines;
    long frame = 0;
    void Note(const std::string& s) { lines.push_back(s + "@" + std::to_string(frame)); }
};

Routine Steps(Journal* j, float wait) {
    j->Note("start");
    co_await Seconds{wait};
    j->Note("waited");
    co_await NextFrame{};
    j->Note("next");
    co_await Seconds{0};
    j->Note("zero");
}

Routine UntilFlag(Journal* j, const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    j->Note("flag");
    co_await WaitUntil{[] { return true; }};  // already true: goes straight on
    j->Note("same frame");
}

Routine Forever(Journal* j) {
    for (;;) {
        co_await NextFrame{};
        j->Note("tick");
    }
}

// Waits `wait` seconds `count` times, noting the frame of every resumption.
Routine ManyWaits(std::vector<long>* frames, const long* frame, float wait, int count) {
    for (int i = 0; i < count; ++i) {
        co_await Seconds{wait};
        frames->push_back(*frame);
    }
}

struct Probe {
    bool* destroyed;
    ~Probe() { *destroyed = true; }
};

Routine HoldsProbe(bool* destroyed) {
    Probe p{destroyed};
    co_await Seconds{100};
}

Routine StopsOwnOwner(Routines* routines, Node* owner, Journal* j) {
    co_await NextFrame{};
    routines->Stop(*owner);
    j->Note("after stop");  // runs on to the next wait
    co_await NextFrame{};
    j->Note("never");
}

struct RoutineTest : ::testing::Test {
    EngineFixture f;
    Routines& routines = f.e().routines;
    Node& owner = f.Make("Dealer");
    Journal j;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++j.frame;
            f.Frames(1);
        }
    }
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOnTheClock) {
    routines.Start(owner, Steps(&j, 0.5f));
    EXPECT_EQ(j.lines, std::vector<std::string>{"start@0"});
    EXPECT_TRUE(routines.IsRunning(owner));
    Frames(33);
    // Half a second is 30 frames, like a tween of the same length.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"start@0", "waited@30", "next@31", "zero@32"}));
    EXPECT_FALSE(routines.IsRunning(owner));
    EXPECT_EQ(routines.Count(), 0);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    routines.Start(owner, UntilFlag(&j, &flag));
    Frames(5);
    EXPECT_TRUE(j.lines.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"flag@6", "same frame@6"}));
}

TEST_F(RoutineTest, StopCancelsOnlyThatOwnerAndDestroysTheFrame) {
    Node& other = f.Make("Other");
    bool destroyed = false;
    routines.Start(owner, HoldsProbe(&destroyed));
    routines.Start(other, Forever(&j));
    EXPECT_EQ(routines.Count(), 2);
    routines.Stop(owner);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(routines.IsRunning(owner));
    Frames(2);
    EXPECT_EQ(j.lines.size(), 2u);
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutines) {
    Node& doomed = f.Make("Doomed");
    bool destroyed = false;
    routines.Start(doomed, Forever(&j));
    routines.Start(doomed, HoldsProbe(&destroyed));
    Frames(1);
    doomed.Destroy();
    EXPECT_EQ(routines.Count(), 0);
    Frames(3);
    EXPECT_EQ(j.lines, std::vector<std::string>{"tick@1"});
    EXPECT_TRUE(destroyed);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    routines.Start(owner, StopsOwnOwner(&routines, &owner, &j));
    Frames(5);
    EXPECT_EQ(j.lines, std::vector<std::string>{"after stop@1"});
    EXPECT_EQ(routines.Count(), 0);
}

TEST_F(RoutineTest, StopAllAndEngineShutdownFreeSuspendedFrames) {
    bool a = false, b = false;
    routines.Start(owner, HoldsProbe(&a));
    routines.StopAll();
    EXPECT_TRUE(a);
    routines.Start(owner, HoldsProbe(&b));
    f.engine.reset();
    EXPECT_TRUE(b);
}

// A chain of waits keeps to the clock at 60 frames a second: each wait counts from when the
// one before was due, so short waits are not rounded up to whole frames and several of them
// may end within one frame.
struct WaitChain {
    float wait;
    int count;
    long lastFrame;  // the first frame at or after count x wait
};

class RoutineChain : public RoutineTest, public ::testing::WithParamInterface<WaitChain> {};

TEST_P(RoutineChain, EndsOnTheFirstFrameAfterTheSumOfItsWaits) {
    const WaitChain& c = GetParam();
    std::vector<long> frames;
    routines.Start(owner, ManyWaits(&frames, &j.frame, c.wait, c.count));
    Frames(int(c.lastFrame) + 5);
    ASSERT_EQ(frames.size(), size_t(c.count));
    EXPECT_EQ(frames.back(), c.lastFrame);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Never early: the i-th wait is over once (i + 1) x wait seconds have passed.
        EXPECT_GE(double(frames[i]) / 60 + 1e-4, double(c.wait) * double(i + 1)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineChain,
                         ::testing::Values(WaitChain{0.025f, 39, 59},  // a 40-card stack
                                           WaitChain{0.005f, 12, 4},   // several in a frame
                                           WaitChain{0.2f, 5, 60}, WaitChain{0.5f, 1, 30}));

}  // namespace
}  // namespace platform
