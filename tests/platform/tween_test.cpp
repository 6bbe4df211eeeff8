/*
 * Runs tweens on nodes of a test engine, stepping it by frames or seconds and comparing positions,
 * scales, turns and colours with values worked out by hand. A tween belongs to an owner node,
 * waits out its delay, takes its start value, then moves to its target and runs its completion
 * callback. The tests follow that path and the ways it can be cut short: killing with or without
 * completion, or destroying the owner. Shakes draw on the engine's seed, so they can be replayed.
 */
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

struct TweenTest : ::testing::Test {
    EngineFixture f;
    Tweens& tweens = f.e().tweens;
    // Made by the engine in f, so f must be declared before it.
    Node& card = f.Make("Card");
};

TEST_F(TweenTest, FinishesAfterDurationOverFrameTime) {
    bool done = false;
    tweens.MoveX(card, 3, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    f.Frames(29);
    EXPECT_FALSE(done);
    // Half a second is 30 frames, so after 29 the card is at 3 x 29/30 = 2.9 and the callback is
    // still due on the next one.
    EXPECT_NEAR(card.localPosition.x, 3 * 29 / 30.0f, 1e-4);
    f.Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(card.localPosition.x, 3);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    tweens.MoveX(card, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    f.Frames(15);
    EXPECT_FLOAT_EQ(card.localPosition.x, 0) << "nothing moves during the delay";
    card.localPosition.x = 4;  // someone else moves the card while the tween waits
    // The first 15 frames use up the rest of the delay and the next 15 are half the move: 4 + (10
    // - 4) / 2 = 7.
    f.Frames(15 + 15);
    EXPECT_NEAR(card.localPosition.x, 7, 1e-3) << "halfway from 4, not from 0";
    f.Frames(15);
    EXPECT_FLOAT_EQ(card.localPosition.x, 10);
}

TEST_F(TweenTest, KillCompleteSetsTargetsAndRunsCallbacksEvenDuringDelay) {
    card.sprite = Sprite{};
    int calls = 0;
    tweens.Move(card, {1, 2, 3}, 1).OnComplete([&] { ++calls; });
    // Still waiting when the kill comes after 3 frames, yet its target must be applied as well.
    tweens.Scale(card, 2, 1).SetDelay(5);
    tweens.Fade(card, 0.25f, 1);
    tweens.DelayedCall(card, 9, [&] { ++calls; });
    f.Frames(3);
    tweens.Kill(card, true);
    EXPECT_EQ(card.localPosition, Vec3(1, 2, 3));
    EXPECT_EQ(card.localScale, Vec3(2, 2, 1));
    EXPECT_FLOAT_EQ(card.Alpha(), 0.25f);
    // One call comes from the move's completion and one from the delayed call, which counts as
    // completed too.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(tweens.IsTweening(card));
    // Ten seconds, longer than the 5 second delay and the 9 second call, so anything left behind
    // would show up.
    f.Frames(600);
    EXPECT_EQ(calls, 2) << "completion callbacks run once";
}

TEST_F(TweenTest, KillWithoutCompleteFreezesAndCancelsCallbacks) {
    bool called = false;
    tweens.MoveX(card, 10, 1).SetEase(Ease::Linear);
    tweens.DelayedCall(card, 0.1f, [&] { called = true; });
    // Half a second lets the first delayed call fire and leaves the move midway, so the later
    // check can tell frozen from finished.
    f.Frames(30);
    const float x = card.localPosition.x;
    ASSERT_TRUE(called);
    called = false;
    tweens.DelayedCall(card, 0.1f, [&] { called = true; });
    tweens.Kill(card);
    f.Frames(60);
    EXPECT_FLOAT_EQ(card.localPosition.x, x);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, CompletionCallbackMayStartTheNextStepOnTheSameOwner) {
    // The usual chain: a completion starts the next tween, which a kill-complete must not eat.
    tweens.MoveX(card, 1, 0.2f).OnComplete([&] { tweens.MoveY(card, 1, 0.2f); });
    // The completion adds a tween to the same owner while the kill is still in progress; it must
    // be left playing, not completed along with the others.
    tweens.Kill(card, true);
    EXPECT_FLOAT_EQ(card.localPosition.x, 1);
    EXPECT_TRUE(tweens.IsTweening(card));
    f.Seconds(0.2f);
    EXPECT_FLOAT_EQ(card.localPosition.y, 1);
}

TEST_F(TweenTest, ChainedStepsStartOnTheFollowingFrame) {
    int doneAt = -1, frame = 0;
    tweens.DelayedCall(card, 0.2f,
                       [&] { tweens.DelayedCall(card, 0.2f, [&] { doneAt = frame; }); });
    for (frame = 1; frame <= 30; ++frame) f.Frames(1);
    // Each step takes 12 frames. The first ends on frame 12 and the second counts from 13, so it
    // ends on 24; counting frame 12 twice would give 23.
    EXPECT_EQ(doneAt, 24);
}

// One looped move: how often it plays, with -1 for endless, and what is expected at the moment of
// looking. The name becomes the test's suffix.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float seconds;  // when we look
    float expectX;  // moving x from 0 to 1 over 1 s, linear
    bool complete;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, Loop) {
    const LoopCase& c = GetParam();
    bool complete = false;
    tweens.MoveX(card, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
        complete = true;
    });
    f.Seconds(c.seconds);
    EXPECT_NEAR(card.localPosition.x, c.expectX, 1e-3);
    EXPECT_EQ(complete, c.complete);
    // A finished tween must no longer count as tweening its owner, and an unfinished one must.
    EXPECT_EQ(tweens.IsTweening(card), !c.complete);
}

// Restart repeats 0 to 1; Yoyo turns round on each play. At 1.25 s a Yoyo is a quarter into its
// way back, so x is 0.75, and at 21.25 s likewise, since 21 finished plays make the next one a
// return. Two Yoyo plays end at 0 and still count as complete.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenLoops,
    ::testing::Values(LoopCase{"RestartSecondPlay", 3, LoopType::Restart, 1.25f, 0.25f, false},
                      LoopCase{"RestartEndsOnTarget", 3, LoopType::Restart, 3, 1, true},
                      LoopCase{"YoyoComesBack", 3, LoopType::Yoyo, 1.25f, 0.75f, false},
                      LoopCase{"YoyoEvenEndsAtStart", 2, LoopType::Yoyo, 2, 0, true},
                      LoopCase{"YoyoOddEndsAtTarget", 3, LoopType::Yoyo, 3, 1, true},
                      LoopCase{"EndlessRestart", -1, LoopType::Restart, 20.5f, 0.5f, false},
                      LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 21.25f, 0.75f, false},
                      LoopCase{"OnePlay", 1, LoopType::Yoyo, 1, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EndlessTweenCompletesOnlyWhenKilledWithComplete) {
    bool complete = false;
    tweens.ScaleX(card, 3, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { complete = true; });
    f.Seconds(60);
    EXPECT_FALSE(complete);
    tweens.Kill(card, true);
    EXPECT_TRUE(complete);
    // Sixty seconds are 120 plays, an even number, which brings the scale back to its start. The 3
    // therefore comes from the kill, which sets the target even for a Yoyo.
    EXPECT_FLOAT_EQ(card.localScale.x, 3);
}

// A turn about z with the angle expected midway, which shows the path taken, and at the end, which
// shows the value stored.
struct TurnCase {
    const char* name;
    float startZ, targetZ;
    RotateMode mode;
    float halfwayZ, endZ;
};

class TweenTurns : public TweenTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TweenTurns, Turn) {
    const TurnCase& c = GetParam();
    card.localEuler.z = c.startZ;
    tweens.LocalRotate(card, {0, 0, c.targetZ}, 1, c.mode).SetEase(Ease::Linear);
    f.Seconds(0.5f);
    EXPECT_NEAR(card.localEuler.z, c.halfwayZ, 1e-2);
    f.Seconds(0.5f);
    // The stored angle must be the requested number and not merely an equal direction: going from
    // 350 to 10 passes 360 on the way to 370, yet ends as 10.
    EXPECT_NEAR(card.localEuler.z, c.endZ, 1e-4);
}

// Fast takes the shorter way: 10 to 300 is -70 degrees, so halfway is -25. FastBeyond360 sweeps
// whole turns, and from 1080 to 1080 it starts over as if from 0, giving 540 midway. LocalAxisAdd
// adds to the present angle: 90 + 360 = 450 midway and 90 + 720 = 810 at the end.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenTurns,
    ::testing::Values(
        TurnCase{"ThreeSpins", 0, 1080, RotateMode::FastBeyond360, 540, 1080},
        TurnCase{"OneSpin", 0, 360, RotateMode::FastBeyond360, 180, 360},
        TurnCase{"FastIgnoresWholeTurns", 0, 1080, RotateMode::Fast, 0, 1080},
        TurnCase{"ShortWayAcrossZero", 350, 10, RotateMode::Fast, 360, 10},
        TurnCase{"ShortWayBackwards", 10, 300, RotateMode::Fast, -25, 300},
        TurnCase{"BeyondKeepsShortWayBelowATurn", 350, 10, RotateMode::FastBeyond360, 360, 10},
        TurnCase{"SpinsAgainAfterSpinning", 1080, 1080, RotateMode::FastBeyond360, 540, 1080},
        TurnCase{"AddTurnsFromPresent", 90, 720, RotateMode::LocalAxisAdd, 450, 810}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, WorldRotateUnderATurnedParent) {
    Node& parent = f.Make("Hand");
    parent.localEuler.z = 30;
    Node& child = parent.AddChild("Card");
    tweens.Rotate(child, {0, 180, 90}, 0.5f);
    f.Seconds(0.5f);
    EXPECT_NEAR(child.WorldEuler().y, 180, 1e-4);
    EXPECT_NEAR(child.WorldEuler().z, 90, 1e-4);
    // The target is a world angle, so the parent's 30 degrees are taken off: 90 - 30 = 60.
    EXPECT_NEAR(child.localEuler.z, 60, 1e-4);
}

TEST_F(TweenTest, KillByOwnerLeavesOtherOwnersAlone) {
    Node& other = f.Make("Other");
    tweens.MoveX(card, 1, 1);
    tweens.MoveX(other, 1, 1);
    tweens.DelayedCall(other, 1, [] {});
    // The delayed call counts as a playing tween, which makes one for the card and two for the
    // other node.
    EXPECT_EQ(tweens.PlayingCount(), 3);
    tweens.Kill(card);
    EXPECT_FALSE(tweens.IsTweening(card));
    EXPECT_TRUE(tweens.IsTweening(other));
    EXPECT_EQ(tweens.PlayingCount(), 2);
    f.Seconds(1);
    EXPECT_EQ(tweens.PlayingCount(), 0);
    EXPECT_FLOAT_EQ(other.localPosition.x, 1);
}

TEST_F(TweenTest, PlayingCountIncludesWaitingTweensAndKillAllEndsThem) {
    tweens.MoveX(card, 1, 1).SetDelay(3);
    Tween handle = tweens.Fade(card, 0, 1);
    EXPECT_EQ(tweens.PlayingCount(), 2);
    EXPECT_TRUE(handle.IsActive());
    tweens.KillAll();
    EXPECT_EQ(tweens.PlayingCount(), 0);
    EXPECT_FALSE(handle.IsActive());
    handle.SetEase(Ease::InBack).Kill(true);  // a stale handle is harmless
}

TEST_F(TweenTest, DestroyedOwnerMakesItsTweensDoNothing) {
    Node& doomed = f.Make("Doomed");
    bool called = false;
    tweens.MoveX(doomed, 5, 0.1f).OnComplete([&] { called = true; });
    Tween handle = tweens.DelayedCall(doomed, 0.1f, [&] { called = true; });
    doomed.Destroy();
    EXPECT_EQ(tweens.PlayingCount(), 0);
    EXPECT_FALSE(handle.IsActive());
    f.Seconds(1);
    // Completing whatever is left would run the callbacks if the destroyed node's tweens were
    // still held.
    tweens.KillAll(true);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, CallbackDestroyingItsOwnerStopsTheRest) {
    Node& doomed = f.Make("Doomed");
    int later = 0;
    tweens.MoveX(doomed, 1, 0.1f).OnComplete([&] { doomed.Destroy(); });
    tweens.MoveX(doomed, 1, 0.1f).OnComplete([&] { ++later; });
    // The first completion destroys the owner in the middle of the kill, so the second tween must
    // be dropped before its own completion runs.
    tweens.Kill(doomed, true);
    EXPECT_EQ(later, 0);
    f.Seconds(1);
    EXPECT_EQ(later, 0);
}

TEST_F(TweenTest, OnUpdateRunsEveryFrameAfterTheDelay) {
    int updates = 0;
    tweens.Value(card, 0, 1, 0.5f, [](float) {}).SetDelay(0.5f).OnUpdate([&] { ++updates; });
    f.Seconds(0.5f);
    EXPECT_LE(updates, 1);
    f.Seconds(0.5f);
    // Half a second is 30 frames; the range leaves room for one extra update on the frame where
    // the delay ends.
    EXPECT_GE(updates, 30);
    EXPECT_LE(updates, 31);
}

TEST_F(TweenTest, ValueTweenFollowsItsEase) {
    float seen = -1;
    tweens.Value(card, 10, 20, 1, [&](float v) { seen = v; }).SetEase(Ease::InQuad);
    f.Seconds(0.5f);
    // InQuad squares the progress: 10 + 10 x 0.5 x 0.5 = 12.5.
    EXPECT_NEAR(seen, 12.5f, 1e-3);
    f.Seconds(0.5f);
    EXPECT_FLOAT_EQ(seen, 20);
}

TEST_F(TweenTest, ScaleUniformLeavesZ) {
    card.localScale = {1, 1, 0.5f};
    tweens.Scale(card, 1.25f, 0.2f);
    f.Seconds(0.2f);
    // The uniform scale sets x and y; z keeps its own value of 0.5.
    EXPECT_EQ(card.localScale, Vec3(1.25f, 1.25f, 0.5f));
}

TEST_F(TweenTest, WorldMoveUnderScaledParent) {
    Node& parent = f.Make("Slot");
    parent.localPosition = {2, 0, 0};
    parent.localScale = {2, 2, 1};
    Node& child = parent.AddChild("Card");
    tweens.Move(child, {4, 4, -1}, 0.3f);
    f.Seconds(0.3f);
    const Vec3 w = child.WorldPosition();
    EXPECT_NEAR(w.x, 4, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    EXPECT_NEAR(w.z, -1, 1e-5);
    // The parent sits at x = 2 with scale 2, so world 4 is local (4 - 2) / 2 = 1.
    EXPECT_NEAR(child.localPosition.x, 1, 1e-5);
}

TEST_F(TweenTest, ColourAndFadeReachTextAndSprite) {
    card.sprite = Sprite{};
    Node& label = f.Make("Label");
    label.text = Text{};
    tweens.ColorTo(card, Color{1, 0, 0, 0.5f}, 0.2f);
    tweens.Fade(label, 0, 0.2f);
    f.Seconds(0.2f);
    // The colour tween sets all four channels including alpha, while the fade touches the label's
    // alpha.
    EXPECT_EQ(card.sprite->tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(label.text->color.a, 0);
}

TEST_F(TweenTest, ShakeMovesTheScaleWithinStrengthAndEndsWhereItBegan) {
    card.localScale = {1, 1, 1};
    tweens.ShakeScale(card, 0.25f, 0.5f, 7, 50, true);
    float largest = 0;
    // The shake lasts 0.25 s, or 15 frames, so these 14 are all inside it and the 2 after the loop
    // carry it past its end.
    for (int i = 0; i < 14; ++i) {
        f.Frames(1);
        const Vec3 d = card.localScale - Vec3(1, 1, 1);
        largest = std::max(largest, d.Length());
        EXPECT_LE(d.Length(), 0.5f + 1e-4);
    }
    // A shake that did nothing would satisfy the upper limit, so some real movement is required
    // too.
    EXPECT_GT(largest, 0.2f);
    f.Frames(2);
    EXPECT_EQ(card.localScale, Vec3(1, 1, 1));
}

TEST_F(TweenTest, ShakeIsReplayedBySeed) {
    auto run = [](uint64_t seed) {
        EngineConfig config;
        config.seed = seed;
        // A fresh engine for each run, so the seed alone decides the random numbers and earlier
        // runs leave no trace.
        EngineFixture g(config);
        Node& n = g.Make("Card");
        g.e().tweens.ShakeScale(n, 0.5f, 0.3f);
        // Looked at after 7 of 30 frames: once the shake is over the scale is back where it began,
        // and different seeds would compare equal.
        g.Frames(7);
        return n.localScale;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace platform
