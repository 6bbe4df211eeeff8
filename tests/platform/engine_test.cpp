/*
 * Checks the engine core: the order of work inside one frame, posting from another thread, updates
 * bound to a node's life, separate state for two engines, and teardown with work still running.
 * The random generator and the easing curves are tested on their own, without an engine. Engine
 * time passes only when a test calls Frames, so whatever a callback recorded can be tied to an
 * exact frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine_fixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

// Endless coroutine that waits before its first note, so starting it records nothing and each
// later resume adds one entry. It keeps a bare pointer: the vector must live as long as the
// routine can be resumed.
Routine NoteEachFrame(std::vector<std::string>* order) {
    for (;;) {
        co_await NextFrame{};
        order->push_back("routine");
    }
}

TEST(EngineTest, FrameRunsQueueTweensRoutinesFrameUpdatesInOrder) {
    EngineFixture f;
    std::vector<std::string> order;
    Node& n = f.Make("Thing");
    // The four are registered in the exact reverse of the order expected below, so the result can
    // only come from the frame's own sequence, not from the order of registration.
    f.e().OnFrame(n, [&](float) { order.push_back("frame"); });
    f.e().routines.Start(n, NoteEachFrame(&order));
    f.e().tweens.Value(n, 0, 1, 10, [&](float) { order.push_back("tween"); });
    f.e().Post([&] { order.push_back("queue"); });
    f.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "tween", "routine", "frame"}));
    EXPECT_EQ(f.e().clock.Frame(), 1);
    EXPECT_NEAR(f.e().clock.Now(), 1 / 60.0, 1e-7);
}

TEST(EngineTest, PostIsSafeFromAnotherThread) {
    EngineFixture f;
    int seen = 0;
    std::thread worker([&] {
        // The worker only queues the callbacks; the increments run later inside Step on the main
        // thread, which is why a plain int is enough for the counter.
        for (int i = 0; i < 100; ++i) f.e().Post([&] { ++seen; });
    });
    worker.join();
    EXPECT_EQ(seen, 0) << "runs on the main thread, in the next frame";
    f.Frames(1);
    EXPECT_EQ(seen, 100);
}

TEST(EngineTest, FrameUpdatesEndWithTheirOwner) {
    EngineFixture f;
    Node& keep = f.Make("Keep");
    Node& doomed = f.Make("Doomed");
    int kept = 0, gone = 0, added = 0;
    f.e().OnFrame(keep, [&](float dt) {
        EXPECT_FLOAT_EQ(dt, testing::kFrame);
        if (kept++ == 0) f.e().OnFrame(keep, [&](float) { ++added; });  // from next frame on
    });
    f.e().OnFrame(doomed, [&](float) {
        ++gone;
        doomed.Destroy();  // an update may end its own owner
    });
    // Frame 1 runs both updates and registers the inner one; frames 2 and 3 run the kept update
    // and the inner one. That gives 3, 1 and 2.
    f.Frames(3);
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(added, 2);
    // Stops the updates by owner while the node itself stays alive, so the fourth frame leaves the
    // count at 3.
    f.e().StopFrameUpdates(keep);
    f.Frames(1);
    EXPECT_EQ(kept, 3);
}

TEST(EngineTest, SceneRootIsUnderTheRootAndEmptiedApart) {
    EngineFixture f;
    EXPECT_EQ(f.e().sceneRoot().parent(), &f.e().root());
    // The table hangs beside the scene root, not under it, so emptying the scene must leave it in
    // place.
    f.e().root().AddChild("Table");
    f.Make("Menu");
    f.e().sceneRoot().DestroyChildren();
    EXPECT_TRUE(f.e().sceneRoot().children().empty());
    EXPECT_NE(f.e().root().Find("Table"), nullptr);
}

TEST(EngineTest, TwoGamesInOneProcessKeepTheirOwnTimeAndChance) {
    EngineConfig config;
    config.seed = 42;
    EngineFixture one(config), two(config);
    one.Frames(5);
    EXPECT_EQ(two.e().clock.Frame(), 0);
    // Both generators start from seed 42. The five frames stepped on one engine must not draw from
    // its generator, or the first numbers would differ.
    EXPECT_EQ(one.e().random.Next(), two.e().random.Next());
    Node& a = one.Make("Card");
    one.e().tweens.MoveX(a, 1, 1);
    EXPECT_EQ(two.e().tweens.PlayingCount(), 0);
}

TEST(EngineTest, ShutdownWithEverythingRunningIsClean) {
    EngineFixture f;
    Node& card = f.Make("Card");
    card.touch = TouchArea{};
    card.touch->draggable = true;
    f.e().physics.AddCircleBody(card, 1);
    f.e().physics.SetDynamic(card, true);
    // The move lasts five seconds and only two frames run, so this callback could fire only if
    // teardown completed unfinished tweens.
    f.e().tweens.MoveX(card, 3, 5).OnComplete([] { FAIL() << "no completion at shutdown"; });
    std::vector<std::string> order;
    f.e().routines.Start(card, NoteEachFrame(&order));
    f.e().OnFrame(card, [](float) {});
    f.e().touch.PointerDown({0, 0});
    f.Frames(2);
    // The engine is ended here by hand because the vector was declared after the fixture and would
    // otherwise be destroyed first, while the routine still points to it.
    f.engine.reset();
}

TEST(RandomTest, RangesStayInsideAndReplayBySeed) {
    // The two generators are drawn in lockstep. One extra draw on either side would shift every
    // later comparison.
    Random a(9), b(9);
    for (int i = 0; i < 2000; ++i) {
        const float x = a.Range(-1200, 1200);
        EXPECT_EQ(x, b.Range(-1200, 1200));
        EXPECT_GE(x, -1200);
        EXPECT_LE(x, 1200);
        // Unlike the float range, the integer range leaves out its upper end: 0 to 40 gives 0 to
        // 39.
        const int k = a.RangeInt(0, 40);
        EXPECT_EQ(k, b.RangeInt(0, 40));
        EXPECT_GE(k, 0);
        EXPECT_LT(k, 40);
    }
    // A range with equal ends returns that value, even for integers, where the upper end is
    // otherwise left out.
    EXPECT_EQ(a.RangeInt(5, 5), 5);
    EXPECT_EQ(a.Range(2, 2), 2);
}

TEST(RandomTest, EveryIntegerOfARangeComesUp) {
    Random r(3);
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 1000; ++i) ++seen[r.RangeInt(0, 10)];
    // A thousand draws over ten values give about 100 each; 50 is a loose floor, and the fixed
    // seed makes the outcome repeatable.
    for (int count : seen) EXPECT_GT(count, 50);
    r.Reseed(3);
    Random again(3);
    EXPECT_EQ(r.Next(), again.Next());
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve placed before Linear or after InOutBounce would not be
    // tested here.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        EXPECT_EQ(Evaluate(Ease(e), 0), 0) << e;
        EXPECT_EQ(Evaluate(Ease(e), 1), 1) << e;
        // Times outside 0 to 1 are held at the ends, even for the curves that overshoot in
        // between.
        EXPECT_EQ(Evaluate(Ease(e), -0.5f), 0) << e;
        EXPECT_EQ(Evaluate(Ease(e), 1.5f), 1) << e;
    }
}

struct EaseCase {
    Ease ease;
    float t, value;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, Value) {
    EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().value, 1e-3);
}

// InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it is 1 - 0.125 = 0.875. The in-out
// curves all pass through 0.5 halfway, so only an off-centre sample tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Ease, EaseValues,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InSine, 0.5f, 0.2929f},
        EaseCase{Ease::OutSine, 0.5f, 0.7071f}, EaseCase{Ease::InOutSine, 0.25f, 0.1464f},
        EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::InOutCubic, 0.5f, 0.5f}, EaseCase{Ease::InCirc, 0.6f, 0.2f},
        EaseCase{Ease::OutCirc, 0.4f, 0.8f}, EaseCase{Ease::InOutCirc, 0.5f, 0.5f},
        EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
        EaseCase{Ease::InOutExpo, 0.5f, 0.5f},
        // The back curves overshoot by about ten per cent.
        EaseCase{Ease::InBack, 0.5f, -0.0877f}, EaseCase{Ease::OutBack, 0.5f, 1.0877f},
        EaseCase{Ease::OutBack, 0.75f, 1.0640f}, EaseCase{Ease::InOutBack, 0.5f, 0.5f},
        EaseCase{Ease::InOutBack, 0.2f, -0.0926f}, EaseCase{Ease::OutBounce, 1 / 2.75f, 1},
        EaseCase{Ease::OutBounce, 0.5f, 0.7656f}, EaseCase{Ease::InBounce, 0.5f, 0.2344f},
        EaseCase{Ease::InOutBounce, 0.5f, 0.5f}));

}  // namespace
}  // namespace platform
