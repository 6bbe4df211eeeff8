/*
 * Feeds pointer events in world units to an engine's touch system and checks which node answers
 * and which hooks run. Card and Button make nodes whose hooks append to a shared list of calls, so
 * a test can compare the exact order. Presses and releases act at once, while drags are seen after
 * a frame has run. The last test checks the camera mapping between screen and world points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_fixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

struct TouchTest : ::testing::Test {
    EngineFixture f;
    // Bound to the engine inside f, so f must stay declared above it: members are initialised in
    // order of declaration.
    Touch& touch = f.e().touch;
    std::vector<std::string> calls;

    Node& Card(const std::string& name, Vec3 at) {
        Node& n = f.Make(name);
        n.localPosition = at;
        TouchArea area;
        area.halfExtents = {1.3f, 2, 0};
        area.draggable = true;
        // The name is captured by copy, because the hooks outlive the argument, which is often a
        // temporary string.
        area.onPickup = [this, name] { calls.push_back(name + " pickup"); };
        area.onDrag = [this, name] { calls.push_back(name + " drag"); };
        area.onDrop = [this, name] { calls.push_back(name + " drop"); };
        n.touch = area;
        return n;
    }
    Node& Button(const std::string& name, Vec3 at) {
        Node& n = f.Make(name);
        n.localPosition = at;
        TouchArea area;
        area.shape = TouchArea::Shape::Circle;
        area.radius = 0.5f;
        area.onDown = [this, name] { calls.push_back(name + " down"); };
        area.onUp = [this, name] { calls.push_back(name + " up"); };
        area.onClick = [this, name] { calls.push_back(name + " click"); };
        n.touch = area;
        return n;
    }
};

TEST_F(TouchTest, PicksTheNearestEnabledActiveArea) {
    Node& back = Card("back", {0, 0, 1});
    Node& middle = Card("middle", {0.5f, 0, 0});
    Node& front = Card("front", {1, 0, -1});
    // The cards are 2.6 wide and centred at 0, 0.5 and 1, so x = 0.8 lies in all three and depth
    // decides: the lowest z is nearest. Disabling or deactivating a node uncovers the one behind
    // it.
    EXPECT_EQ(touch.HitTest({0.8f, 0}), &front);
    front.touch->enabled = false;
    EXPECT_EQ(touch.HitTest({0.8f, 0}), &middle);
    middle.SetActive(false);
    EXPECT_EQ(touch.HitTest({0.8f, 0}), &back);
    EXPECT_EQ(touch.HitTest({-1.2f, 0}), &back);
    // The back card's left edge is at -1.3, so -1.2 hits and -1.4 misses.
    EXPECT_EQ(touch.HitTest({-1.4f, 0}), nullptr);
}

TEST_F(TouchTest, AreaFollowsTheNodesScaleAndTurn) {
    Node& card = Card("card", {0, 0, 0});
    card.localEuler.z = 90;  // lying sideways: 4 wide, 2.6 tall
    // Turned by 90 degrees the card reaches 2 sideways and 1.3 upwards, so 1.9 across hits and 1.5
    // up misses. Doubling the scale moves the upper edge to 2.6, which takes in 2.5.
    EXPECT_EQ(touch.HitTest({1.9f, 0}), &card);
    EXPECT_EQ(touch.HitTest({0, 1.5f}), nullptr);
    card.localScale = {2, 2, 1};
    EXPECT_EQ(touch.HitTest({0, 2.5f}), &card);
    card.localEuler = {0, 90, 0};  // edge-on mid-flip: nothing to touch
    EXPECT_EQ(touch.HitTest({0, 0}), nullptr);
}

TEST_F(TouchTest, DragCallsPickupDragsDropInOrderAndFollowsWithGrabOffset) {
    Node& card = Card("card", {1, 1, -0.5f});
    touch.PointerDown({0.5f, 0.5f});
    EXPECT_EQ(touch.Held(), &card);
    // The expected list holds two drags for three frames, so this idle frame must add none.
    f.Frames(1);  // no move, no drag
    touch.PointerMove({2.5f, 0.5f});
    f.Frames(1);
    const Vec3 p = card.WorldPosition();
    // The press at 0.5 was half a unit left of the card's centre at 1, and that gap is kept:
    // pointer 2.5 puts the card at 3.
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, -0.5f) << "depth is the game's business";
    touch.PointerMove({2.5f, 2.5f});
    f.Frames(1);
    touch.PointerUp({2.5f, 2.5f});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"card pickup", "card drag", "card drag", "card drop"}));
    EXPECT_EQ(touch.Held(), nullptr);
    EXPECT_FLOAT_EQ(card.WorldPosition().y, 3);
}

TEST_F(TouchTest, DisabledCardIsNotPickedButABlockerSwallowsTheTouch) {
    Node& card = Card("card", {0, 0, 0});
    card.touch->enabled = false;
    touch.PointerDown({0, 0});
    touch.PointerUp({0, 0});
    EXPECT_TRUE(calls.empty());

    card.touch->enabled = true;
    Node& blocker = f.Make("blocker");
    blocker.localPosition = {0, 0, -5};
    // An area without hooks still wins the hit test by its depth, so the enabled card behind it
    // hears nothing.
    blocker.touch = TouchArea{};
    touch.PointerDown({0, 0});
    touch.PointerUp({0, 0});
    EXPECT_TRUE(calls.empty());
}

TEST_F(TouchTest, ButtonClicksOnlyWhenReleasedOverIt) {
    Button("ok", {0, 0, 0});
    touch.PointerDown({0.1f, 0});
    touch.PointerUp({0.2f, 0.1f});
    touch.PointerDown({0, 0});
    // The pointer leaves the 0.5 radius before the release, so the button gets its up call but no
    // click.
    touch.PointerMove({3, 0});
    touch.PointerUp({3, 0});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"ok down", "ok up", "ok click", "ok down", "ok up"}));
}

TEST_F(TouchTest, NodeDestroyedByItsHookIsNeverCalledAgain) {
    Node& card = Card("card", {0, 0, 0});
    // Replaces the recording pickup hook but leaves those for drag and drop, so an empty list at
    // the end proves that neither ran on the destroyed node.
    card.touch->onPickup = [&] { card.Destroy(); };
    touch.PointerDown({0, 0});
    EXPECT_EQ(touch.Held(), nullptr);
    touch.PointerMove({1, 1});
    f.Frames(1);
    touch.PointerUp({1, 1});
    EXPECT_TRUE(calls.empty());
}

TEST_F(TouchTest, DroppedFlyingCardIsThrownWithThePointersSpeed) {
    Node& card = Card("card", {0, 0, 0});
    f.e().physics.AddCircleBody(card, 0.8f);
    // Turning the body dynamic inside the drop hook is what hands it the pointer's speed; no frame
    // runs between the release and the reading below.
    card.touch->onDrop = [&] { f.e().physics.SetDynamic(card, true); };
    touch.PointerDown({0, 0});
    for (int i = 1; i <= 10; ++i) {
        // A tenth of a unit per frame at 60 frames a second makes 6 units a second.
        touch.PointerMove({0.1f * i, 0});  // 6 units a second to the right
        f.Frames(1);
    }
    touch.PointerUp({1, 0});
    const Vec3 v = f.e().physics.Velocity(card);
    EXPECT_NEAR(v.x, 6, 0.1);
    EXPECT_NEAR(v.y, 0, 1e-3);
}

TEST_F(TouchTest, AScrollReachesTheNearestAreaOrAncestorThatAsksForIt) {
    Node& row = f.Make("row");
    TouchArea band;
    band.halfExtents = {5, 1, 0};
    std::vector<Vec3> scrolls;
    band.onScroll = [&scrolls](float dx, float dy) { scrolls.push_back({dx, dy, 0}); };
    row.touch = band;
    Node& button = row.AddChild("button");
    // Slightly nearer than the row, so the button wins the hit test and the scroll has to climb to
    // its parent.
    button.localPosition = {2, 0, -0.1f};
    TouchArea face;
    face.radius = 0.5f;
    face.shape = TouchArea::Shape::Circle;
    face.onClick = [] {};
    button.touch = face;
    touch.Scroll({2, 0, 0}, 0, -1);  // over the button, which has no hook of its own
    // Over the bare band, which reaches 5 to each side, so the row is hit directly.
    touch.Scroll({-3, 0, 0}, 0.5f, 0);
    touch.Scroll({0, 4, 0}, 1, 1);  // over nothing
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].y, -1);
    EXPECT_EQ(scrolls[1].x, 0.5f);
    // The pointer's place is kept through a press.
    touch.PointerDown({1, 0.5f, 0});
    touch.PointerMove({-1, 0.25f, 0});
    EXPECT_EQ(touch.Pointer().x, -1);
    touch.PointerUp({-1, 0.25f, 0});
}

TEST_F(TouchTest, ScreenPointsMapToTheTable) {
    const Camera& cam = f.e().camera;
    const Vec3 corner = cam.ScreenToWorld(0, 0);
    // The view is 10 units tall and 1280 by 720 in shape, so the left edge is at -8.89. Screen y
    // grows downwards while world y grows upwards, which puts the top at +5.
    EXPECT_NEAR(corner.x, -5 * 1280.0f / 720.0f, 1e-4);
    EXPECT_NEAR(corner.y, 5, 1e-5);
    const Vec3 back = cam.WorldToScreen(cam.ScreenToWorld(300, 500));
    EXPECT_NEAR(back.x, 300, 1e-3);
    EXPECT_NEAR(back.y, 500, 1e-3);
}

}  // namespace
}  // namespace platform
