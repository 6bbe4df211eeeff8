// Where cards go: hand and meld order, single cards, the ready stack's pairs, card states on
// landing, and each side's row of hand and melds on phones and tablets.
#include "settings/table.h"
#include "table_fixture.h"

using platform::Vec3;

namespace {

// The order comes from where the cards are now, so callers let the movement finish first.
std::vector<int> XOrder(const CardSlot& slot) {
    std::vector<int> ids;
    for (const Card* c : slot.SortCardsInX()) ids.push_back(c->CardID);
    return ids;
}

}  // namespace

using LayoutTest = TableTest;

// The ranks are 7, 5, 7 and 2. By rank, the two sevens tie and the lower suit block goes first, 7
// before 37. By suit, the blocks of ten ids decide, so the result is simply ascending id order.
TEST_F(LayoutTest, AHandByRankPutsEqualRanksInSuitOrderAndBySuitGroupsTheSuits) {
    Put(dealer.PlayerHand, {37, 15, 7, 2});
    dealer.PlayerHand->SpreadCardsInHand(SortBy::Rank);
    Run(0.5f);
    EXPECT_EQ(XOrder(*dealer.PlayerHand), (std::vector<int>{2, 15, 7, 37}));
    dealer.PlayerHand->SpreadCardsInHand(SortBy::Suit);
    Run(0.5f);
    EXPECT_EQ(XOrder(*dealer.PlayerHand), (std::vector<int>{2, 7, 15, 37}));
    // Each card to the right lies over its left neighbour.
    EXPECT_LT(C(37).node().WorldPosition().z, C(15).node().WorldPosition().z);
}

TEST_F(LayoutTest, AMeldReadsInRankOrder) {
    SetState(GameState::PlayersTurn);  // in play the row layout gives the meld its width
    // The cards arrive as 6, 4, 5, so arrival order would fail the check below.
    for (int id : {6, 4, 5}) dealer.PlayerMeld1->AddCard(&C(id));
    Run(0.5f);
    EXPECT_EQ(XOrder(*dealer.PlayerMeld1), (std::vector<int>{4, 5, 6}));
}

// With one card there is nothing to spread, so it has to sit on the slot's own centre. Hand and
// revealed stock are spread explicitly after the card has landed, to show that spreading a single
// card does not shift it.
TEST_F(LayoutTest, ASingleCardLiesOnItsSlot) {
    CardSlot* slots[] = {dealer.PlayerHand, dealer.PlayerMeld1, dealer.PileRevealed};
    int id = 1;
    for (CardSlot* slot : slots) {
        slot->AddCard(&C(id));
        Run(0.6f);
        if (slot == dealer.PlayerHand) slot->SpreadCardsInHand(SortBy::PositionX);
        if (slot == dealer.PileRevealed) slot->SpreadCardsInPileRevealed();
        Run(0.6f);
        const Vec3 card = C(id).node().WorldPosition();
        const Vec3 at = slot->node().WorldPosition();
        EXPECT_NEAR(card.x, at.x, 1e-4) << slot->node().name();
        EXPECT_NEAR(card.y, at.y, 1e-4) << slot->node().name();
        ++id;
    }
}

// The ids 9, 3, 7 are in neither rank nor id order, so sorting would be noticed. Three cards do
// not need the whole width, so their step is the cap, 2.4 × 0.75 = 1.8.
TEST_F(LayoutTest, TheRevealedStockSpreadsInArrivalOrderAtMostOneStepApart) {
    for (int id : {9, 3, 7}) dealer.PileRevealed->AddCard(&C(id));
    dealer.PileRevealed->SpreadCardsInPileRevealed();
    Run(0.6f);
    EXPECT_EQ(XOrder(*dealer.PileRevealed), (std::vector<int>{9, 3, 7}));
    const float step = C(3).node().WorldPosition().x - C(9).node().WorldPosition().x;
    EXPECT_NEAR(step, 2.4f * 0.75f, 1e-4);
}

// Cards 2 and 3 share one offset, 0.5 / -11, and card 4 moves on to 1.5 / -11, about -0.14. The
// slot stands at (1, 1), so 1 is taken off before comparing. Both divisors are negative, so the
// stack grows left and down.
TEST_F(LayoutTest, TheReadyStackStepsOnEverySecondCard) {
    CardSlotConfig config;
    config.SlotType = CardSlotType::Ready;
    config.position = {1, 1, 0};
    CardSlot ready(game, engine.sceneRoot(), "Ready", config);
    for (int id = 1; id <= 4; ++id) ready.AddCard(&C(id));
    Run(1);
    const float expected[] = {0, 0.5f / -11, 0.5f / -11, 1.5f / -11};
    for (int id = 1; id <= 4; ++id) {
        EXPECT_NEAR(C(id).node().WorldPosition().x - 1, expected[id - 1], 1e-4) << id;
    }
    EXPECT_NEAR(C(4).node().WorldPosition().y - 1, 1.5f / -17, 1e-4);
}

// The card's link to its slot must turn null by itself when the slot dies. Changing the card's
// state and adding it to another slot both go through that link, and a dangling pointer would be
// used there.
TEST_F(LayoutTest, ASlotDestroyedWithItsSceneLeavesItsCardsSafe) {
    auto slot = std::make_unique<CardSlot>(game, engine.sceneRoot(), "Init", CardSlotConfig{});
    slot->AddCard(&C(1));
    slot.reset();
    EXPECT_EQ(C(1).parentSlot.get(), nullptr);
    C(1).SetState(CardState::Flying);  // leaves "its slot" without touching the dead one
    dealer.Center->AddCard(&C(1));
    EXPECT_EQ(C(1).parentSlot.get(), dealer.Center);
}

// The state depends on the phase and the place at landing. The same hand gives a disabled card
// while dealing and an enabled one in the player's turn, while the computer's hand and the stock
// stay disabled in that turn too.
TEST_F(LayoutTest, CardsLandUntouchableWhileDealingAndInTheComputersHand) {
    SetState(GameState::Dealing);
    Put(dealer.PlayerHand, {1});
    EXPECT_EQ(C(1).State(), CardState::Disabled);
    SetState(GameState::PlayersTurn);
    dealer.EnemyIsAI = true;
    Put(dealer.PlayerHand, {2});
    Put(dealer.EnemyHand, {3});
    EXPECT_EQ(C(2).State(), CardState::Enable);
    EXPECT_EQ(C(3).State(), CardState::Disabled);
    Put(dealer.Pile, {4});
    EXPECT_EQ(C(4).State(), CardState::Disabled);
}

// ---------------------------------------------------------------- the rows

class WidePhone : public TableTest {
  public:
    // W is half the screen's width, 5 × 1440 / 720, and S the whole width.
    WidePhone() : TableTest(1440, 720) {}  // W = 10, S = 20
};

// Three cards at the wide factor of 0.8 span 0.8 × 3 × 1.95 = 4.68 on the table. Frame sizes are
// kept before the slot's 0.75 scale, so the frame is 4.68 / 0.75 = 6.24.
TEST_F(WidePhone, WithNoHandLeftTheMeldsAreCentred) {
    SetState(GameState::PlayersTurn);
    Meld(dealer.PlayerMeld1, {1, 2, 3});
    EXPECT_NEAR(dealer.PlayerMeld1->node().localPosition.x, 0, 1e-4);
    EXPECT_NEAR(dealer.PlayerMeld1->FrameSize().x, 0.8f * 3 * 1.95f / 0.75f, 1e-4);
    EXPECT_NEAR(C(2).node().WorldPosition().x, 0, 1e-4);
}

// Seven in hand and three melded make ten, and the factor falls from 0.8 to 0.45: the frame is
// 2.6325 / 0.75 = 3.51.
TEST_F(WidePhone, AFinishedSideIsDrawnCompactly) {
    SetState(GameState::PlayersTurn);
    Put(dealer.PlayerHand, {11, 12, 13, 14, 15, 16, 17});
    Meld(dealer.PlayerMeld1, {1, 2, 3});
    EXPECT_NEAR(dealer.PlayerMeld1->FrameSize().x, 0.45f * 3 * 1.95f / 0.75f, 1e-4);
}

// Places not yet in play wait beyond the right edge, at 22 and 24 where the screen ends at 10. The
// third card in meld 1 brings meld 2 in and opens it for drops, while meld 3 keeps waiting.
TEST_F(WidePhone, ASecondMeldShowsOnlyOnceTheFirstIsComplete) {
    SetState(GameState::PlayersTurn);
    Put(dealer.PlayerHand, {11, 12, 13});
    Meld(dealer.PlayerMeld1, {1, 2});
    EXPECT_FLOAT_EQ(dealer.PlayerMeld2->node().localPosition.x, 22);
    Meld(dealer.PlayerMeld1, {3});
    EXPECT_LT(dealer.PlayerMeld2->node().localPosition.x, 10);
    EXPECT_TRUE(dealer.PlayerMeld2->acceptDrops);
    EXPECT_FLOAT_EQ(dealer.PlayerMeld3->node().localPosition.x, 24);
}

TEST_F(WidePhone, WhileDealingTheHandFrameHasAFullHandsWidth) {
    SetState(GameState::Dealing);
    SetState(GameState::Swapping);  // past dealing, additions lay the row out
    Put(dealer.PlayerHand, {1, 2});
    // Eight steps share what the margins and one card leave: (20 - 6.55) / 8 = 1.68125. Nine cards
    // then span 13.45 + 1.95 = 15.4, although only two are in the hand, and the centre lies at 1.4
    // - 10 + 7.7 = -0.9.
    const float step = (20 - 1.4f - 1.95f - 3.2f) / 8;
    EXPECT_NEAR(dealer.PlayerHand->FrameSize().x, (step * 8 + 1.95f) / 0.75f, 1e-3);
    EXPECT_NEAR(dealer.PlayerHand->node().localPosition.x, 1.4f - 10 + (step * 8 + 1.95f) / 2,
                1e-3);
}

class Phone1300 : public TableTest {
  public:
    Phone1300() : TableTest(1300, 720) {}
};

// W is about 9.03 here. The empty meld 2 would stick out, so it is moved to W - 0.975, about 8.05,
// where half a card of 1.95 ends exactly at the edge.
TEST_F(Phone1300, ANearlyEmptyMeldAtTheRightEdgeIsPulledInside) {
    SetState(GameState::PlayersTurn);
    Put(dealer.PlayerHand, {11, 12, 13, 14});
    // Earlier log lines are dropped so that the message must come from the layout caused by this
    // meld.
    engine.log.ClearRecent();
    Meld(dealer.PlayerMeld1, {1, 2, 3, 4, 5});
    const float W = 5 * 1300.f / 720.f;
    EXPECT_NEAR(dealer.PlayerMeld2->node().localPosition.x, W - 0.975f, 1e-4);
    EXPECT_TRUE(engine.log.Contains("TARABEL515: Push Meld Inside Screen"));
}

class Tablet : public TableTest {
  public:
    Tablet() : TableTest(1280, 800) {}  // W = 8
};

TEST_F(Tablet, TheFixedPlacesAreAdjustedOnce) {
    ASSERT_EQ(game.table().SCREEN_TYPE, felt::Table::ScreenType::Tablet);
    EXPECT_FLOAT_EQ(dealer.Pile->node().localPosition.x, -5.25f);
    // The trash stands short of the exit button, 2.25 in from the edge.
    EXPECT_FLOAT_EQ(dealer.Trash->node().localPosition.x, 8 - 2.25f - 5.5f * 0.75f / 2);
    EXPECT_FLOAT_EQ(dealer.ShuffleProLeftHand->node().localPosition.x, 4.5f);
    EXPECT_FLOAT_EQ(dealer.ShuffleProRightHand->node().localScale.x, 1);
    // Its area is as wide as before, for cards drawn at 0.65; the revealed stock spreads from
    // the left edge to the trash.
    EXPECT_NEAR(dealer.Trash->FrameSize().x * 0.65f, 5.5f * 0.75f, 1e-4);
    // The trash is centred at 3.6875 and 4.125 wide, so its left edge is at 1.625. With a 0.1 gap
    // at both ends, the revealed stock gets 1.625 - 0.1 + 8 - 0.1 = 9.425.
    const float trashLeft = dealer.Trash->node().localPosition.x - 5.5f * 0.75f / 2;
    EXPECT_NEAR(dealer.PileRevealed->FrameSize().x * 0.75f, trashLeft - 0.1f + 8 - 0.1f, 1e-3);
}

TEST_F(Tablet, TheTabletRowUsesItsOwnConstants) {
    SetState(GameState::PlayersTurn);
    Put(dealer.PlayerHand, {11, 12, 13});
    // S = 16 > 15.5 and meld 1 nearly empty: A = 1.15 for a hand below its size.
    const float step = (16 - 1.4f - 1.95f - 3.2f) / 8;
    // The step is 9.45 / 8 = 1.18125. Three cards span two steps and one card, 4.3125, and the
    // factor 1.15 makes that about 4.96. The hand's centre then lies at 1.4 - 8 + 2.48 - 1, about
    // -5.12.
    const float h = 1.15f * (step * 2 + 1.95f);
    EXPECT_NEAR(dealer.PlayerHand->FrameSize().x, h / 0.75f, 1e-3);
    EXPECT_NEAR(dealer.PlayerHand->node().localPosition.x, 1.4f - 8 + h / 2 - 1, 1e-3);
}

// A run grown to seven while meld 2 holds a single card splits into meld 3: the moved cards
// stay on the table, in a meld in play.
TEST_F(WidePhone, ARunSplitIntoTheThirdMeldStaysOnTheScreen) {
    // Card 7 makes the run seven long, so 5, 6 and 7 have to move. Meld 2 is taken by card 21,
    // which leaves meld 3, a place that waits off the screen until it is needed.
    SetState(GameState::PlayersTurn);
    Put(dealer.PlayerHand, {7, 31, 32});
    Meld(dealer.PlayerMeld1, {1, 2, 3, 4, 5, 6});
    Meld(dealer.PlayerMeld2, {21});
    Drag(C(7), dealer.PlayerMeld1);
    ASSERT_EQ(dealer.PlayerMeld3->Count(), 3);
    // Being on the screen is not enough; the meld must also take drops, or the moved run could not
    // be extended.
    EXPECT_TRUE(dealer.PlayerMeld3->acceptDrops);
    const float W = 10;
    for (Card* card : dealer.PlayerMeld3->CardsList) {
        const float x = card->node().WorldPosition().x;
        // Half a card, 0.975, is added because the card's edge, not its centre, has to stay
        // inside.
        EXPECT_LT(x + 0.975f, W + 1e-3f) << card->node().name() << " off the right edge";
    }
}
