// The stock ring before the first turn-up, the swap arrows during the swap and the meld flash.
#include "playscreen/meld_hint.h"
#include "playscreen_fixture.h"
#include "table/card_slot.h"

namespace {

TEST(PileRing, PulsesWithAPopEveryTwoSecondsUntilHidden) {
    PlayScreen t;
    PileHint& hint = t.game.pileHint();
    platform::Node& ring = hint.Circle();
    hint.Show();
    t.Run(0.9f);
    EXPECT_FALSE(ring.sprite->visible);  // appears after 1 s
    t.Run(0.2f);
    EXPECT_TRUE(hint.Showing);
    EXPECT_TRUE(ring.sprite->visible);
    EXPECT_EQ(t.Played("ZSoftPop"), 1);
    const float alpha = ring.Alpha();
    t.Run(1);
    EXPECT_GT(ring.localScale.x, 1.1f);  // growing
    EXPECT_LT(ring.Alpha(), alpha);      // fading
    t.Run(5);
    EXPECT_EQ(t.Played("ZSoftPop"), 4);  // and again at the end of every pulse

    hint.Hide();
    t.Run(5);
    EXPECT_FALSE(ring.sprite->visible);
    EXPECT_EQ(t.Played("ZSoftPop"), 4);
}

TEST(PileRing, ShownFromTheSwapsEndUntilTheFirstTurnUp) {
    PlayScreen t;
    t.SetState(GameState::SwappingDone);
    t.Run(1.5f);
    EXPECT_TRUE(t.game.pileHint().Showing);
    t.SetState(GameState::Idle);
    EXPECT_FALSE(t.game.pileHint().Showing);
}

TEST(PileRing, ShownTwiceStillPulsesOnce) {
    PlayScreen t;
    t.game.pileHint().Show();
    t.Run(0.5f);
    t.game.pileHint().Show();
    t.Run(6.6f);  // appears at 1.5 s, pulses end at 3.5, 5.5
    EXPECT_EQ(t.Played("ZSoftPop"), 3);
}

TEST(SwapArrows, PointAtTheSwapPlaceDuringTheSwap) {
    PlayScreen t;
    SwapHint& hint = t.game.swapHint();
    platform::Node& up = hint.ArrowUp();
    platform::Node& down = hint.ArrowDown();
    hint.Show(1);
    t.Run(0.9f);
    EXPECT_FALSE(up.sprite->visible);
    t.Run(0.4f);
    ASSERT_TRUE(up.sprite->visible);
    ASSERT_TRUE(down.sprite->visible);

    // Each rises (or sinks) from its hand's side into its resting place by the swap place,
    // over and over.
    const platform::Vec3 swap = t.game.dealer().Swap->node().WorldPosition();
    const float upBefore = up.WorldPosition().y, downBefore = down.WorldPosition().y;
    EXPECT_LT(upBefore, swap.y);
    EXPECT_GT(downBefore, swap.y);
    t.Run(0.2f);
    EXPECT_GT(up.WorldPosition().y, upBefore);
    EXPECT_LT(down.WorldPosition().y, downBefore);
    t.Run(0.95f);  // almost at the end of a 1.5 s move
    EXPECT_NEAR(up.WorldPosition().y, swap.y, 0.05f);
    EXPECT_NEAR(down.WorldPosition().y, swap.y, 0.05f);
    EXPECT_LT(std::abs(up.WorldPosition().x - swap.x), 1.5f);
    EXPECT_LT(std::abs(down.WorldPosition().x - swap.x), 1.5f);
    t.Run(0.1f);
    EXPECT_LT(up.WorldPosition().y, swap.y - 2);  // starting over from below

    hint.Hide();
    EXPECT_FALSE(hint.Showing);
    EXPECT_FALSE(up.sprite->visible);
    EXPECT_FALSE(t.engine.tweens.IsTweening(up));
}

TEST(MeldFlash, FramesTheMeldAndBlinksThreeTimes) {
    PlayScreen t;
    CardSlot& meld = *t.game.dealer().PlayerMeld1;
    MeldHint& hint = t.game.meldHint();
    hint.ShowAtSlot(meld);
    EXPECT_EQ(t.Played("PumPumPum"), 1);
    const platform::Rect r = meld.GetRectangle();
    platform::Node& frame = hint.Frame();
    EXPECT_FLOAT_EQ(frame.sprite->size.x, r.width + 0.5f);
    EXPECT_FLOAT_EQ(frame.localPosition.x, r.x + r.width / 2);
    int opaque = 0;
    bool wasOpaque = false;
    for (int i = 0; i < 60; ++i) {
        t.Run(1 / 60.f);
        const bool now = frame.Alpha() > 0.9f;
        if (now && !wasOpaque) ++opaque;
        wasOpaque = now;
    }
    EXPECT_EQ(opaque, 3);
    EXPECT_FALSE(frame.sprite->visible);
}

}  // namespace
