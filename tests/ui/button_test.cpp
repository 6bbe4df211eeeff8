// A button as a player meets it: tapped through the touch layer, the push sound and pulse
// before its action, the hover lift and the hand cursor under a resting mouse.
#include "ui/button.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "ui_fixture.h"

namespace {

class ButtonTest : public uitest::UiTest {
  public:
    // The button sits at y = 1, the height the hover test expects its node to keep while the face
    // moves.
    ButtonTest() : button(game, Scene(), "Button", Look()) {
        button.node().localPosition = {2, 1, -10};
        // The two counters split the tap from its effect: clicks rises at once, while actions
        // rises only when Push runs the function it was given.
        button.onClick = [this] {
            ++clicks;
            button.Push([this] { ++actions; });
        };
    }
    static ui::ButtonLook Look() {
        ui::ButtonLook look;
        look.picture = "Menus/ButtonPlay";
        look.label = "_PLAY_";
        return look;
    }
    ui::Button button;
    int clicks = 0, actions = 0;
};

TEST_F(ButtonTest, ATapPlaysThePushSoundAndPulsesBeforeTheActionRuns) {
    Tap(button.node());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Played("ButtonPush"), 1);
    // At 0.1 s the pulse is at its push scale and the action is still waiting. The next 0.12 s
    // brings the total to 0.22 s, when the scale is back to normal and the action has run exactly
    // once.
    Run(0.1f);
    EXPECT_NEAR(button.node().localScale.x, button.ScalePush, 0.01f);
    EXPECT_EQ(actions, 0);
    Run(0.12f);
    EXPECT_NEAR(button.node().localScale.x, button.ScaleNormal, 0.01f);
    EXPECT_EQ(actions, 1);
}

TEST_F(ButtonTest, AnUntouchableOrHiddenButtonIgnoresTaps) {
    button.SetTouchable(false);
    Tap(button.node());
    // Touch is restored before the button is hidden, so each tap is refused for one reason alone.
    // The last tap, with both restored, shows that neither setting leaves the button dead.
    button.SetTouchable(true);
    button.SetShown(false);
    Tap(button.node());
    EXPECT_EQ(clicks, 0);
    button.SetShown(true);
    Tap(button.node());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheLabelIsLookedUpAndFittedToItsBox) {
    game.settings().SetSelectedLanguage("de");
    button.SetLabel("_PLAY_");
    const platform::Text& text = *button.label()->text;
    EXPECT_EQ(text.text, game.languageManager().GetWord("_PLAY_"));
    // The width is measured with the same text and height the label draws with. 1.8 is the widest
    // it may be, with a thousandth allowed for rounding.
    EXPECT_LE(desktop.TextWidth(text.text, text.height, true), 1.8f + 1e-3f);
}

TEST_F(ButtonTest, ARestingMouseLiftsTheFaceAndShowsTheHand) {
    Hover(button.node());
    Run(0.2f);
    EXPECT_EQ(desktop.cursor, platform::Cursor::Hand);
    // The lift is applied to the face and not to the button's node, so an owner can place or tween
    // the node without the hover effect fighting it.
    EXPECT_NEAR(button.face().localPosition.y, ui::Button::kHoverLift, 1e-4f);
    EXPECT_NEAR(button.node().localPosition.y, 1, 1e-6f);  // the button's place is its owner's
    engine.touch.PointerHover(platform::Vec3{-6, -4, 0});
    Run(0.2f);
    EXPECT_EQ(desktop.cursor, platform::Cursor::Arrow);
    EXPECT_NEAR(button.face().localPosition.y, 0, 1e-4f);
}

TEST_F(ButtonTest, AButtonThatSlidesAwayFromAStillMouseDropsTheHand) {
    Hover(button.node());
    Run(0.1f);
    ASSERT_EQ(desktop.cursor, platform::Cursor::Hand);
    // No pointer event follows the first hover. The button slides from x = 2 to x = 8 under a
    // still mouse, so the cursor can change only if the hover is worked out again as time runs;
    // 0.4 s outlasts the 0.25 s slide.
    engine.tweens.LocalMoveX(button.node(), 8, 0.25f);
    Run(0.4f);
    EXPECT_EQ(desktop.cursor, platform::Cursor::Arrow);
}

TEST_F(ButtonTest, AnyAreaWithAClickShowsTheHandButACardOrABlockerDoesNot) {
    platform::Node& plain = Scene().AddChild("PlainButton");
    plain.localPosition = {-4, -2, -10};
    platform::TouchArea area;
    area.onClick = [] {};
    plain.touch = area;
    platform::Node& card = Scene().AddChild("Card");
    card.localPosition = {4, -2, -10};
    platform::TouchArea drag;
    // This area can be dragged but has no onClick. Being touchable is not enough for the hand; the
    // click handler decides.
    drag.draggable = true;
    card.touch = drag;
    Hover(plain);
    EXPECT_EQ(desktop.cursor, platform::Cursor::Hand);
    Hover(card);
    EXPECT_EQ(desktop.cursor, platform::Cursor::Arrow);
}

TEST(ButtonGone, AHoveredButtonThatIsDestroyedLeavesTheArrow) {
    support::HeadlessGame h;
    // Held by pointer so that the button can be destroyed while the game and its touch layer live
    // on.
    auto button =
        std::make_unique<ui::Button>(h.game, h.engine.sceneRoot(), "B", ButtonTest::Look());
    h.engine.touch.PointerHover(button->node().WorldPosition());
    ASSERT_EQ(h.desktop.cursor, platform::Cursor::Hand);
    button.reset();
    EXPECT_EQ(h.desktop.cursor, platform::Cursor::Arrow);
    // Another hover and some frames after the destruction make the touch layer work on past the
    // button it last had under the mouse.
    h.engine.touch.PointerHover(platform::Vec3{0, 0, 0});
    h.Run(0.1f);
}

}  // namespace
