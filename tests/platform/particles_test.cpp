/*
 * Checks bursts of particles, each a child node of its owner with a sprite, which flies, fades and
 * is removed when its life ends. Least and greatest life and speed are set equal, so the distance
 * flown can be worked out whatever direction a particle takes.
 */
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

struct ParticlesTest : ::testing::Test {
    EngineFixture f;
    Particles& particles = f.e().particles;
    Node& owner = f.Make("Celebration");
    ParticleBurst burst;
    void SetUp() override {
        burst.pictures = {"Particles/Star", "Particles/Confetti"};
        burst.count = 12;
        burst.minLife = burst.maxLife = 1;
        burst.minSpeed = burst.maxSpeed = 3;
        burst.gravity = {0, -4, 0};
    }
};

TEST_F(ParticlesTest, BurstFliesFadesAndEnds) {
    owner.localScale = {3, 3, 1};  // the owner's scale does not bend the flight
    particles.Emit(owner, {1, 2, -1}, burst);
    EXPECT_EQ(particles.Count(), 12);
    ASSERT_EQ(owner.children().size(), 12u);
    for (const auto& p : owner.children()) {
        ASSERT_TRUE(p->sprite);
        EXPECT_TRUE(p->sprite->picture == "Particles/Star" ||
                    p->sprite->picture == "Particles/Confetti");
    }
    f.Seconds(0.5f);
    for (const auto& p : owner.children()) {
        // Half a second at 3 units a second, pulled down by 4 / s^2 for half a second.
        const Vec3 d = p->WorldPosition() - Vec3(1, 2, -1) + Vec3(0, 0.5f * 4 * 0.25f, 0);
        // Adding back the fall of 0.5 leaves the straight flight, 3 * 0.5 = 1.5. The tolerance
        // absorbs the error of moving in whole frames.
        EXPECT_NEAR(d.Length(), 1.5f, 0.1f);
        // Half of the one-second life is gone, so about half the opacity is left.
        EXPECT_NEAR(p->Alpha(), 0.5f, 0.05f);
    }
    // Brings the total to 1.1 seconds, just past the life of one second.
    f.Seconds(0.6f);
    EXPECT_EQ(particles.Count(), 0);
    EXPECT_TRUE(owner.children().empty());
}

TEST_F(ParticlesTest, GoWithTheirOwner) {
    particles.Emit(owner, {0, 0, 0}, burst);
    owner.Destroy();
    EXPECT_EQ(particles.Count(), 0);
    // Steps on after the owner is gone: no leftover particle may reach for a destroyed node.
    f.Frames(3);
}

TEST_F(ParticlesTest, ClearRemovesOneOwnersParticles) {
    Node& other = f.Make("Other");
    particles.Emit(owner, {0, 0, 0}, burst);
    particles.Emit(other, {0, 0, 0}, burst);
    particles.Clear(owner);
    // Of the 24 emitted, the 12 of the other owner stay.
    EXPECT_EQ(particles.Count(), 12);
    EXPECT_TRUE(owner.children().empty());
}

}  // namespace
}  // namespace platform
