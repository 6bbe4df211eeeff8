/*
 * Checks matrices and node poses against numbers small enough to work out by hand, then the node
 * tree: changing parents, lookups, activity, destruction and opacity. The node tests share a
 * parent at (1, 2, 0), turned a quarter about z and scaled by 2, with a child under it. A child
 * offset (x, y) therefore lands at world (1 - 2y, 2 + 2x), which is the sum behind most expected
 * values.
 */
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

// Compares axis by axis with a tolerance, because the sine and cosine of a quarter turn are not
// exact in floats.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MatrixTest, RotationOrderIsZThenXThenY) {
    // z first: the x axis turns to y; then y about x goes to z; then about y z goes to x.
    const Mat4 m = Mat4::TRS({}, {90, 90, 90}, {1, 1, 1});
    // Turning about x first, then y, then z would leave this vector at -z, so the result tells
    // that order apart.
    ExpectNear(m.TransformVector({1, 0, 0}), {1, 0, 0});
    // A quarter turn about z alone: counter-clockwise seen from the camera.
    ExpectNear(Mat4::TRS({}, {0, 0, 90}, {1, 1, 1}).TransformVector({1, 0, 0}), {0, 1, 0});
    // A half turn about y shows the back: x mirrored, z flipped.
    ExpectNear(Mat4::TRS({}, {0, 180, 0}, {1, 1, 1}).TransformVector({1, 0, 1}), {-1, 0, -1});
}

TEST(MatrixTest, InverseUndoesAScaledTurnedMove) {
    // The scale is uneven and all three angles differ, so transposing the rotation part would not
    // be enough to invert it.
    const Mat4 m = Mat4::TRS({3, -2, 1}, {10, 20, 30}, {2, 0.5f, 3});
    const Vec3 p{0.7f, -1.1f, 4};
    ExpectNear(m.Inverse().TransformPoint(m.TransformPoint(p)), p);
    const Mat4 id = m * m.Inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Mat4::Identity().m[i], 1e-5) << i;
}

TEST(ColorTest, FromHex) {
    // 0xff8000 splits into red 255, green 128 and blue 0, each divided by 255; alpha comes only
    // from the second argument.
    EXPECT_EQ(Color::FromHex(0xff8000, 0.5f), (Color{1, 128 / 255.0f, 0, 0.5f}));
}

TEST(RectTest, HalfOpenOnRightAndTop) {
    const Rect r{0, 0, 2, 1};
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_FALSE(r.Contains(2, 0.5f));
    EXPECT_FALSE(r.Contains(1, 1));
}

// Members are built in the order declared: the engine first, then the parent in its scene, then
// the child under that parent. Reordering them would use a node before it exists.
struct NodeTest : ::testing::Test {
    EngineFixture f;
    Node& parent = f.Make("Slot");
    Node& child = parent.AddChild("Card");
    void SetUp() override {
        parent.localPosition = {1, 2, 0};
        parent.localEuler = {0, 0, 90};
        parent.localScale = {2, 2, 1};
    }
};

TEST_F(NodeTest, WorldMatrixComposesScaledTurnedParent) {
    child.localPosition = {1, 0, -0.5f};
    // Scaled by 2, turned a quarter: local +x is world +y, two units long.
    ExpectNear(child.WorldPosition(), {1, 4, -0.5f});
    // One unit along the child's y is two units along world -x: from (1, 4) to (-1, 4).
    ExpectNear(child.WorldMatrix().TransformPoint({0, 1, 0}), {-1, 4, -0.5f});
}

TEST_F(NodeTest, SetWorldPositionUnderScaledTurnedParent) {
    // Worked backwards: the target is (-4, 0) from the parent, (0, 4) once the quarter turn is
    // undone, and (0, 2) after halving.
    child.SetWorldPosition({-3, 2, 5});
    ExpectNear(child.WorldPosition(), {-3, 2, 5});
    ExpectNear(child.localPosition, {0, 2, 5});
}

TEST_F(NodeTest, WorldEulerAndScaleAddUpTheChain) {
    child.localEuler = {0, 180, 10};
    child.localScale = {0.5f, 3, 1};
    // Angles are summed per axis, 90 + 10 = 100 about z, while scales multiply: 2 * 0.5 = 1 and 2
    // * 3 = 6.
    ExpectNear(child.WorldEuler(), {0, 180, 100});
    ExpectNear(child.LossyScale(), {1, 6, 1});
    child.SetWorldEuler({0, 0, 0});
    ExpectNear(child.localEuler, {0, 0, -90});
}

TEST_F(NodeTest, SetParentKeepsWorldPoseOrLocalPose) {
    Node& other = f.Make("Hand");
    other.localPosition = {-5, 0, 0};
    child.localPosition = {1, 1, 0};
    const Vec3 world = child.WorldPosition();
    child.SetParent(other);
    EXPECT_EQ(child.parent(), &other);
    EXPECT_EQ(parent.children().size(), 0u);
    ExpectNear(child.WorldPosition(), world);
    ExpectNear(child.LossyScale(), {2, 2, 1});
    ExpectNear(child.WorldEuler(), {0, 0, 90});

    // With false the local pose is kept and the world pose may jump. The first move left the child
    // at local (4, 4, 0) under the hand, and that must survive.
    child.SetParent(parent, false);
    ExpectNear(child.localPosition, world - Vec3(-5, 0, 0));
}

// A node hung under its own descendant would form a loop cut off from the root, so the call leaves
// the tree as it was.
TEST_F(NodeTest, SetParentRefusesOwnSubtree) {
    Node& grandchild = child.AddChild("Back");
    parent.SetParent(grandchild);
    EXPECT_EQ(parent.parent(), &f.e().sceneRoot());
}

TEST_F(NodeTest, TreeQueriesAndActiveInHierarchy) {
    parent.AddChild("Shadow");
    EXPECT_EQ(parent.Child(0), &child);
    EXPECT_EQ(parent.Find("Shadow"), parent.Child(1));
    EXPECT_EQ(parent.Find("Nothing"), nullptr);
    EXPECT_EQ(parent.Child(7), nullptr);
    parent.SetActive(false);
    // The child's own flag is untouched; only the query up the chain sees the inactive parent.
    EXPECT_TRUE(child.active());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(NodeTest, DestroyExpiresLifeTokensOfTheSubtree) {
    Node& grandchild = child.AddChild("Back");
    // The tokens are taken before the destruction because the node references are dead after it;
    // only the tokens may still be asked.
    auto childLife = child.LifeToken();
    auto grandLife = grandchild.LifeToken();
    child.Destroy();
    EXPECT_TRUE(childLife.expired());
    EXPECT_TRUE(grandLife.expired());
    EXPECT_TRUE(parent.children().empty());
}

TEST_F(NodeTest, AlphaIsTheSpriteTintsOrTheTextsOpacity) {
    EXPECT_FLOAT_EQ(child.Alpha(), 1);
    child.text = Text{};
    child.SetAlpha(0.3f);
    EXPECT_FLOAT_EQ(child.Alpha(), 0.3f);
    child.sprite = Sprite{};
    // With both a sprite and a text present, one call must fade both.
    child.SetAlpha(0.6f);
    EXPECT_FLOAT_EQ(child.sprite->tint.a, 0.6f);
    EXPECT_FLOAT_EQ(child.text->color.a, 0.6f);
}

}  // namespace
}  // namespace platform
