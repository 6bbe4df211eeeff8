/*
 * Checks how bodies and nodes drive each other: a dynamic body moves its node in x and y, while
 * one that is not dynamic follows wherever its node is put. Most tests give a card a start speed,
 * run fixed frames and compare the outcome within loose limits, since motion is worked out in
 * steps. Gravity is zero until a test sets it, so a free card flies straight.
 */
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

struct PhysicsTest : ::testing::Test {
    EngineFixture f;
    Physics& physics = f.e().physics;

    // The node is placed before its body is added. A new circle body is not dynamic, so it is made
    // so before it is given a speed.
    Node& FlyingCard(Vec3 at, Vec3 velocity) {
        Node& card = f.Make("Card");
        card.localPosition = at;
        physics.AddCircleBody(card, 0.8f);
        physics.SetDynamic(card, true);
        physics.SetVelocity(card, velocity);
        return card;
    }
    // Extents are measured from the centre: a wall at x = 5 with a half width of 0.5 has its near
    // face at 4.5.
    Node& Wall(Vec3 at, Vec3 halfExtents) {
        Node& wall = f.Make("Wall");
        wall.localPosition = at;
        physics.AddStaticBox(wall, halfExtents);
        return wall;
    }
};

TEST_F(PhysicsTest, DynamicBodyMovesItsNodeInXYAndKeepsDepth) {
    Node& card = FlyingCard({0, 0, -0.3f}, {3, -1, 0});
    EXPECT_EQ(physics.DynamicBodyCount(), 1);
    f.Seconds(1);
    const Vec3 p = card.WorldPosition();
    EXPECT_NEAR(p.x, 3, 0.2);
    EXPECT_NEAR(p.y, -1, 0.1);
    EXPECT_FLOAT_EQ(p.z, -0.3f);
}

TEST_F(PhysicsTest, StaticBodyLeavesItsNodeAloneAndFollowsIt) {
    Node& card = f.Make("Card");
    physics.AddCircleBody(card, 0.8f);
    EXPECT_FALSE(physics.IsDynamic(card));
    f.e().tweens.MoveX(card, 2, 0.5f);
    f.Seconds(0.5f);
    EXPECT_FLOAT_EQ(card.localPosition.x, 2);
    // It became dynamic where the tween left it.
    physics.SetDynamic(card, true);
    // The card has no speed, so it must stay at 2. A body left behind at 0 would pull the node
    // back in this frame.
    f.Frames(1);
    EXPECT_NEAR(card.localPosition.x, 2, 1e-4);
}

TEST_F(PhysicsTest, CardBouncesOffAWall) {
    Wall({5, 0, 0}, {0.5f, 10, 0});
    Node& card = FlyingCard({0, 0, 0}, {8, 0, 0});
    f.Seconds(2);
    // The near face at 4.5 less the card's radius of 0.8 gives 3.7, the furthest its centre can
    // get.
    EXPECT_LT(card.WorldPosition().x, 3.7f) << "never inside the wall";
    const Vec3 v = physics.Velocity(card);
    EXPECT_LT(v.x, -2) << "coming back";
    EXPECT_GT(v.x, -8) << "losing some speed in the bounce";
}

TEST_F(PhysicsTest, CardsBounceOffEachOther) {
    Node& a = FlyingCard({-3, 0, 0}, {4, 0, 0});
    Node& b = FlyingCard({3, 0, 0}, {-4, 0, 0});
    // The cards start 6 apart and close at 8 units a second, so they touch at a gap of 1.6, two
    // radii, after about 0.55 seconds.
    f.Seconds(1.5f);
    EXPECT_LT(physics.Velocity(a).x, 0);
    EXPECT_GT(physics.Velocity(b).x, 0);
    EXPECT_GE(b.WorldPosition().x - a.WorldPosition().x, 1.6f - 1e-3);
}

TEST_F(PhysicsTest, DisabledCircleCollidesWithNothing) {
    Wall({3, 0, 0}, {0.5f, 10, 0});
    Node& card = FlyingCard({0, 0, 0}, {6, 0, 0});
    physics.SetCircleEnabled(card, false);
    f.Seconds(1.5f);
    // Unhindered, the card covers 6 * 1.5 = 9 units. With its circle on it would be stopped near
    // 1.7, before the wall's face at 2.5.
    EXPECT_GT(card.WorldPosition().x, 6);
}

TEST_F(PhysicsTest, PushIsAForceOverOneSixtiethOfASecond) {
    Node& card = FlyingCard({0, 0, 0}, {});
    const float mass = 3.14159265f * 0.8f * 0.8f;  // unit density
    // The mass is about 2.01, so 1200 over one frame is a push of 20 and a speed of about 9.95; y
    // gets half of that, downwards.
    physics.AddForce(card, {1200, -600, 0});
    f.Frames(1);
    const Vec3 v = physics.Velocity(card);
    EXPECT_NEAR(v.x, 1200 / 60.0f / mass, 0.2);
    EXPECT_NEAR(v.y, -600 / 60.0f / mass, 0.1);
}

TEST_F(PhysicsTest, GravityPullsAndTurningShowsInTheNodesZ) {
    EXPECT_EQ(physics.Gravity(), Vec3(0, 0, 0));
    physics.SetGravity({0, -9.8f, 0});
    Node& card = FlyingCard({0, 0, 0}, {});
    f.Seconds(1);
    // A free fall of one second covers about 4.9 units, so -4 leaves room for stepping.
    EXPECT_LT(card.WorldPosition().y, -4);
    // A glancing hit on a wall sets the card spinning.
    Wall({0, -8, 0}, {10, 0.5f, 0});
    // The card touches when its centre is at -6.7, the wall's top at -7.5 plus the radius. The
    // sideways speed at that contact is what turns it.
    physics.SetVelocity(card, {10, -5, 0});
    f.Seconds(1);
    EXPECT_NE(card.localEuler.z, 0);
}

TEST_F(PhysicsTest, RemovedWithItsNode) {
    Node& card = FlyingCard({0, 0, 0}, {1, 0, 0});
    card.Destroy();
    EXPECT_EQ(physics.DynamicBodyCount(), 0);
    // The frames after the removal must run without writing to the destroyed node.
    f.Frames(2);
}

TEST_F(PhysicsTest, FlyingCardMovedByATweenKeepsFlyingFromThere) {
    Node& card = FlyingCard({6, 0, 0}, {0, 2, 0});
    f.e().tweens.MoveX(card, 2, 0.5f);
    f.Seconds(0.5f);
    // The tween sets x while the body goes on moving in y. Taking over the node's new place must
    // not reset the body's speed, which stays near 2.
    EXPECT_NEAR(card.localPosition.x, 2, 0.05);
    EXPECT_NEAR(physics.Velocity(card).y, 2, 0.1);
}

TEST(PhysicsWorlds, TwoEnginesDoNotShareAWorld) {
    EngineFixture one, two;
    Node& a = one.Make("Card");
    one.e().physics.AddCircleBody(a, 1);
    one.e().physics.SetDynamic(a, true);
    one.e().physics.SetVelocity(a, {1, 0, 0});
    Node& b = two.Make("Card");
    two.e().physics.AddCircleBody(b, 1);
    // The second body is never made dynamic, so its engine counts none, and its node must stay at
    // exactly 0 while the other card flies.
    EXPECT_EQ(one.e().physics.DynamicBodyCount(), 1);
    EXPECT_EQ(two.e().physics.DynamicBodyCount(), 0);
    one.Frames(10);
    two.Frames(10);
    EXPECT_GT(a.localPosition.x, 0);
    EXPECT_EQ(b.localPosition.x, 0);
}

}  // namespace
}  // namespace platform
