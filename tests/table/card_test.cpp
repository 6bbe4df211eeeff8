// A card's states, flips, hint pulses, flight home, the hold freeze and the keep-inside check,
// driven through the same pick-up, drag and drop a finger uses.
#include "table_fixture.h"

using CardTest = TableTest;
using platform::Vec3;

TEST_F(CardTest, StateSwitchesBodyCollidersAndMarker) {
    struct Case {
        CardState state;
        bool box, circle, dynamic, touchable;
    };
    // The colliders exclude each other: a flying card has the circle and a dynamic body, an
    // enabled one the box and no dynamics, a disabled one nothing to touch.
    const Case cases[] = {{CardState::Flying, false, true, true, true},
                          {CardState::Enable, true, false, false, true},
                          {CardState::Disabled, false, false, false, false}};
    Card& card = C(5);
    // Switched on so that the marker check below has something to show for the touchable states.
    card._showEnableState = true;
    for (const Case& c : cases) {
        card.SetState(c.state);
        EXPECT_EQ(card.BoxColliderEnabled(), c.box) << Name(c.state);
        EXPECT_EQ(card.CircleColliderEnabled(), c.circle) << Name(c.state);
        EXPECT_EQ(engine.physics.IsDynamic(card.node()), c.dynamic) << Name(c.state);
        EXPECT_EQ(card.node().touch->enabled, c.touchable) << Name(c.state);
        EXPECT_EQ(card.enabledMarker().sprite->visible, c.state != CardState::Disabled);
    }
    card.SetState(CardState::Flying);
    // The radius is checked as a range, with a small allowance for float rounding at the upper
    // end.
    EXPECT_GE(card.CircleRadius(), 0.7f);
    EXPECT_LE(card.CircleRadius(), 1.033f + 1e-5f);
}

TEST_F(CardTest, FlippingToThePresentFacingChangesNothing) {
    Card& card = C(3);
    // A scale that is neither the usual 1 nor a lifted one, so a flip that started after all would
    // show by changing it.
    card.node().localScale = {0.9f, 0.9f, 1};
    card.Flip(card.Facing, 0, true, 0, 0);
    EXPECT_FALSE(engine.tweens.IsTweening(card.node()));
    EXPECT_EQ(card.node().localScale, (Vec3{0.9f, 0.9f, 1}));
}

TEST_F(CardTest, AFlipTurnsAboutYAndSettlesOrStaysLifted) {
    Card& card = C(3);
    card.Facing = CardFacing::Up;
    card.node().localEuler = {0, 0, 10};
    card.Flip(CardFacing::Down, 0.1f, true, 0, 0);
    Run(0.6f);
    EXPECT_EQ(card.Facing, CardFacing::Down);
    EXPECT_NEAR(card.node().WorldEuler().y, 180, 0.01);
    // Half a turn about y mirrors the tilt, so z has to go from 10 to -10 for the card to look
    // tilted the same way.
    EXPECT_NEAR(card.node().WorldEuler().z, -10, 0.01);  // keeps its apparent tilt
    EXPECT_NEAR(card.node().localScale.x, card.RestScale, 1e-4);

    // A simulated hand turns a card up without setting it down.
    card.Flip(CardFacing::Up, 0, false, 0, 0);
    Run(0.5f);
    EXPECT_NEAR(card.node().WorldEuler().y, 0, 0.01);
    EXPECT_NEAR(card.node().localScale.x, card.LiftScale, 1e-4);
}

TEST_F(CardTest, HintPulsesTwiceForTwoAndThriceOtherwise) {
    // One pulse is 0.125 s up and 0.125 s down. Two last 0.5 s and three 0.75 s, and a request for
    // 7 also gives three. The checks sit 0.05 s before and after the expected end.
    const std::pair<int, float> cases[] = {{2, 0.5f}, {3, 0.75f}, {7, 0.75f}};
    for (auto [times, seconds] : cases) {
        Card& card = C(times);
        card.Hint(0.125f, times);
        Run(seconds - 0.05f);
        EXPECT_TRUE(engine.tweens.IsTweening(card.node())) << times;
        Run(0.1f);
        EXPECT_FALSE(engine.tweens.IsTweening(card.node())) << times;
        EXPECT_NEAR(card.node().localScale.x, 1, 1e-4);
    }
}

TEST_F(CardTest, ACardDroppedOutsideTheTableComesBackInside) {
    Card& card = C(8);
    card.OnCardPickup();
    card.node().SetWorldPosition({20, -9, card.node().WorldPosition().z});
    card.OnCardDrop();
    // The card is still where it was dropped after 0.9 s, so the return starts later than that and
    // is complete by 1.7 s.
    Run(0.9f);
    EXPECT_FLOAT_EQ(card.node().WorldPosition().x, 20);
    Run(0.8f);
    // Half the table's height and width: w is about 8.89, so the card dropped at (20, -9) ends
    // near (7.11, -2.5).
    const float h = 5, w = 5 * 1280.f / 720.f;
    EXPECT_NEAR(card.node().WorldPosition().x, 0.8f * w, 1e-3);
    EXPECT_NEAR(card.node().WorldPosition().y, -0.5f * h, 1e-3);
}

TEST_F(CardTest, AFlyingCardCaughtAndReleasedKeepsFlying) {
    deck.FlyingDeck();
    Run(0.5f);
    Card& card = C(12);
    card.OnCardPickup();
    EXPECT_FALSE(engine.physics.IsDynamic(card.node()));
    Run(0.3f);
    card.OnCardDrop();
    // Checked without running any time: the release itself gives the dynamic body back.
    EXPECT_TRUE(engine.physics.IsDynamic(card.node()));
    Run(0.5f);
    EXPECT_EQ(Played("WhistleOut"), 0);  // no validation, no flight home
    EXPECT_EQ(card.State(), CardState::Flying);
}

TEST_F(CardTest, TheTouchLayerPicksAndThrowsAFlyingCard) {
    deck.FlyingDeck();
    Run(1);
    Card& card = C(20);
    const Vec3 at = card.node().WorldPosition();
    engine.touch.PointerDown(at);
    ASSERT_NE(engine.touch.Held(), nullptr);
    Card* held = nullptr;
    for (Card* c : deck.CardsList) {
        // Flying cards overlap, so the one caught may lie over card 20; the test goes on with
        // whichever card the touch layer holds.
        if (&c->node() == engine.touch.Held()) held = c;
    }
    ASSERT_NE(held, nullptr);
    engine.touch.PointerMove(at + Vec3{1, 1, 0});
    Run(0.3f);
    EXPECT_TRUE(held->draggingNow);
    // A held card is lifted to twice the height of the deck's top, in front of the other cards.
    EXPECT_FLOAT_EQ(held->node().WorldPosition().z, -2 * deck.OnTopOfDeckZ());
    engine.touch.PointerUp(at + Vec3{1, 1, 0});
    EXPECT_TRUE(engine.physics.IsDynamic(held->node()));
}

TEST_F(CardTest, ARefusedCardFliesHomeAndTheDealerReenablesTheHand) {
    SetState(GameState::PlayersTurn);
    Put(dealer.PlayerHand, {1, 12, 23});
    Put(dealer.EnemyHand, {4, 15});
    Card& card = C(12);
    ASSERT_EQ(card.State(), CardState::Enable);
    const Vec3 home = card.node().WorldPosition();

    card.OnCardPickup();
    // While one card is held no other can be taken.
    for (const Card* c : deck.CardsList) {
        // The held card stays enabled, or its own drag would end; the rest are disabled, the other
        // cards of the same hand included.
        EXPECT_EQ(c->State(), c == &card ? CardState::Enable : CardState::Disabled) << c->CardID;
    }
    EXPECT_TRUE(deck.deckIsBusy);
    Run(0.25f);
    // Keeps z and moves only x and y, to a spot with no slot beneath, so the drop finds no taker.
    card.node().SetWorldPosition({0, 0.5f, card.node().WorldPosition().z});  // over nothing
    card.OnCardDrop();
    EXPECT_EQ(Played("WhistleOut"), 1);
    Run(1.5f);
    EXPECT_NEAR(platform::Distance(card.node().WorldPosition(), home), 0, 1e-3);
    EXPECT_EQ(card.parentSlot.get(), dealer.PlayerHand);
    EXPECT_FALSE(deck.deckIsBusy);
    // Back home, the cards of the side to play become touchable again, while the opponent's stay
    // disabled because it is not their turn.
    for (int id : {1, 12, 23}) EXPECT_EQ(C(id).State(), CardState::Enable) << id;
    for (int id : {4, 15}) EXPECT_EQ(C(id).State(), CardState::Disabled) << id;
}

TEST_F(CardTest, ReturningWithoutASlotDoesNothing) {
    Card& card = C(9);
    const Vec3 at = card.node().WorldPosition();
    // A card without a parent slot has no home, so the flight takes 0 and the card stays put.
    EXPECT_EQ(card.ReturnCardToWhereItWas(), 0);
    EXPECT_EQ(card.node().WorldPosition(), at);
}

TEST_F(CardTest, ACardFromTheOpponentsHandRightsItselfInFlight) {
    Put(dealer.EnemyHand, {6});
    // Cards in the opponent's hand lie upside down, with up to about 8 degrees of fan tilt to
    // either side.
    EXPECT_NEAR(C(6).node().WorldEuler().z, 180, 8.01);
    // Setting the state is enough to take the card out of its hand; the slot it left is kept in
    // previousParentSlot.
    C(6).SetState(CardState::Flying);
    EXPECT_EQ(C(6).previousParentSlot.get(), dealer.EnemyHand);
    EXPECT_EQ(dealer.EnemyHand->Count(), 0);
    Run(1.6f);
    EXPECT_NEAR(C(6).node().localEuler.x, 0, 0.01);
    EXPECT_NEAR(C(6).node().localEuler.y, 0, 0.01);
}
