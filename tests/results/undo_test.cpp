// The undo button: it pops out beside a meld of one or two cards and sends every card of the
// meld back where it came from. Card ids: Oros 1-10, Copas 11-20, Espadas 21-30, Bastos 31-40.
#include <cmath>

#include "results_fixture.h"

namespace {

using UndoTest = ResultsTest;

TEST_F(UndoTest, AStockCardAndAHandCardGoBackToTheStockAndTheHand) {
    Card& offered = PlayersTurnWithOffer({1, 2, 13, 14, 31, 32, 33, 34, 35}, 3);
    CardSlot* meld = dealer.PlayerMeld1;
    Drag(offered, meld);
    ASSERT_EQ(offered.parentSlot.get(), meld);
    // The button stands below the player's meld, ready to be tapped.
    ASSERT_EQ(undo.currentMeld, meld);
    const platform::Vec3 at = meld->node().WorldPosition();
    EXPECT_NEAR(undo.button().button().WorldPosition().x, at.x, 1e-3);
    EXPECT_NEAR(undo.button().button().WorldPosition().y, at.y - 1.1f, 1e-3);
    EXPECT_TRUE(undo.button().Visible());
    EXPECT_TRUE(Reachable(undo.button().button()));

    Drag(C(2), meld);
    ASSERT_EQ(meld->Count(), 2);
    ASSERT_EQ(meld->cardInSlotMeldBy, MeldBy::Suit);
    EXPECT_EQ(undo.currentMeld, meld);
    Shot("undo_button");

    audio.played.clear();
    Tap(undo.button().button(), 1.5f);
    EXPECT_EQ(Played("Break"), 1);
    EXPECT_EQ(meld->Count(), 0);
    EXPECT_EQ(meld->cardInSlotMeldBy, MeldBy::NA);
    EXPECT_EQ(undo.currentMeld, nullptr);
    EXPECT_FALSE(undo.button().Visible());

    // The stock card lies turned up beside the stock again, on top of it.
    EXPECT_EQ(offered.parentSlot.get(), dealer.Pile);
    EXPECT_EQ(dealer.Pile->TopCard(), &offered);
    EXPECT_TRUE(dealer.TopcardPileIsFaceUp());
    const platform::Vec3 pile = dealer.Pile->node().WorldPosition();
    EXPECT_NEAR(offered.node().WorldPosition().x, pile.x + 0.8f, 1e-3);
    EXPECT_NEAR(offered.node().WorldPosition().y, pile.y, 1e-3);
    // Square, as it lay when it was turned up, not tilted.
    EXPECT_NEAR(std::remainder(offered.node().WorldEuler().z, 360.f), 0, 1e-2);
    EXPECT_EQ(C(2).parentSlot.get(), dealer.PlayerHand);
    Shot("undone");
    EXPECT_EQ(offered.State(), CardState::Enable);
    EXPECT_EQ(C(2).State(), CardState::Enable);

    // Both cards can be played again: the stock card opens the meld anew...
    Drag(offered, meld);
    EXPECT_EQ(offered.parentSlot.get(), meld);
    // ...and the hand card that came back joins it.
    Drag(C(2), meld);
    EXPECT_EQ(C(2).parentSlot.get(), meld);
}

// A tap on the exit button ducks the undo button for a while; it comes back beside the same
// meld, as large and as touchable as it was.
TEST_F(UndoTest, ADuckedButtonComesBackAsItWas) {
    Card& offered = PlayersTurnWithOffer({1, 2, 13, 14, 31, 32, 33, 34, 35}, 3);
    Drag(offered, dealer.PlayerMeld1);
    Run(1);
    const platform::Node& button = undo.button().button();
    const float before = button.LossyScale().x * button.sprite->size.x;
    ASSERT_TRUE(undo.button().TouchEnabled());

    undo.Duck();
    Run(0.5f);
    EXPECT_FALSE(undo.button().Visible());
    EXPECT_FALSE(undo.button().TouchEnabled());
    Run(3);
    EXPECT_EQ(undo.currentMeld, dealer.PlayerMeld1);
    EXPECT_TRUE(undo.button().Visible());
    EXPECT_TRUE(undo.button().TouchEnabled());
    EXPECT_NEAR(button.LossyScale().x * button.sprite->size.x, before, 1e-4);
    EXPECT_NEAR(button.WorldPosition().y, dealer.PlayerMeld1->node().WorldPosition().y - 1.1f,
                1e-3);
}

TEST_F(UndoTest, ACompletedMeldSendsTheButtonAway) {
    Card& offered = PlayersTurnWithOffer({1, 2, 13, 14, 31, 32, 33, 34, 35}, 3);
    Drag(offered, dealer.PlayerMeld1);
    Drag(C(2), dealer.PlayerMeld1);
    Drag(C(1), dealer.PlayerMeld1);
    ASSERT_EQ(dealer.PlayerMeld1->Count(), 3);
    Run(1);
    EXPECT_EQ(undo.currentMeld, nullptr);
    EXPECT_FALSE(undo.button().Visible());
    EXPECT_FALSE(Reachable(undo.button().button()));
}

// The program's cards in its turn are not offered for undo; the local user's are, in either
// side's turn.
struct OfferCase {
    const char* name;
    bool enemyIsAI;
    bool offered;
};

class UndoOfferTest : public UndoTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(UndoOfferTest, TheOpponentsFreshMeldInItsTurn) {
    const OfferCase c = GetParam();
    PlayToFirstTurn();
    ClearSide(false);
    Put(dealer.EnemyHand, {31, 32, 33, 34, 35, 36, 37, 38, 39});
    Turn(GameState::EnemysTurn);
    Card& offered = TurnUp(3);
    // The program moves its cards with the same pick-up and drop a finger uses.
    dealer.EnemyIsAI = c.enemyIsAI;
    Drag(offered, dealer.EnemyMeld1);
    ASSERT_EQ(offered.parentSlot.get(), dealer.EnemyMeld1);
    EXPECT_EQ(undo.currentMeld != nullptr, c.offered);
    EXPECT_EQ(undo.button().Visible(), c.offered);
    if (c.offered) {
        // Above the opponent's meld.
        EXPECT_NEAR(undo.button().button().WorldPosition().y,
                    dealer.EnemyMeld1->node().WorldPosition().y + 1.1f, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Opponents, UndoOfferTest,
                         ::testing::Values(OfferCase{"Computer", true, false},
                                           OfferCase{"LocalUser", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, TheCentreCardGoesBackOnOffer) {
    Card& offered = PlayersTurnWithOffer({1, 2, 13, 14, 31, 32, 33, 34, 35}, 17);
    Drag(offered, dealer.Center);  // passed on: the opponent's turn
    ASSERT_EQ(State(), GameState::EnemysTurn);
    ClearSide(false);
    Put(dealer.EnemyHand, {21, 22, 23, 24, 25, 26, 27, 28, 16});
    Run(1);
    Drag(offered, dealer.EnemyMeld1);
    ASSERT_EQ(offered.parentSlot.get(), dealer.EnemyMeld1);
    Tap(undo.button().button(), 1.5f);
    EXPECT_EQ(offered.parentSlot.get(), dealer.Center);
    EXPECT_EQ(dealer.EnemyMeld1->Count(), 0);
    EXPECT_EQ(State(), GameState::EnemysTurn);
    // Still on offer to the opponent: it can be taken again.
    Drag(offered, dealer.EnemyMeld1);
    EXPECT_EQ(offered.parentSlot.get(), dealer.EnemyMeld1);
}

// With the local user playing both sides, the opponent takes its undone stock card again.
TEST_F(UndoTest, TheLocalUserTakesTheOpponentsUndoneStockCardAgain) {
    PlayToFirstTurn();
    ClearSide(false);
    Put(dealer.EnemyHand, {31, 32, 33, 34, 35, 36, 37, 38, 39});
    Turn(GameState::EnemysTurn);
    ClearOffer();
    Card& offered = TurnUp(3);
    Drag(offered, dealer.EnemyMeld1);
    ASSERT_EQ(offered.parentSlot.get(), dealer.EnemyMeld1);
    Tap(undo.button().button(), 1.5f);
    ASSERT_EQ(offered.parentSlot.get(), dealer.Pile);
    Drag(offered, dealer.Center);
    EXPECT_EQ(offered.parentSlot.get(), dealer.Center);
    EXPECT_EQ(State(), GameState::PlayersTurn);
}

TEST_F(UndoTest, UndoingAnEmptyMeldDoesNothing) {
    PlayToFirstTurn();
    audio.played.clear();
    dealer.UndoMeld(dealer.PlayerMeld2, true);
    dealer.RejectCard(dealer.PlayerMeld2, true);
    EXPECT_EQ(Played("Break") + Played("Reflect"), 0);
}

}  // namespace

// A meld the player started and could not complete stays offered for undo whatever else the
// player lays meanwhile, or the turn could be neither finished nor taken back.
class StartedMeldTest : public UndoTest {
  public:
    // The player holds three 5s as meld 1 and, in hand, the fourth 5 with five cards that make
    // nothing; the 3 of Oros is turned up.
    Card& StartTurn() {
        Card& offered = PlayersTurnWithOffer({35, 11, 22, 33, 14, 26}, 3);
        Put(dealer.PlayerMeld1, {5, 15, 25});
        Run(1);
        return offered;
    }
};

TEST_F(StartedMeldTest, ACardLaidOnACompleteMeldLeavesTheUndoOfTheStartedOne) {
    Card& offered = StartTurn();
    Drag(offered, dealer.PlayerMeld2);
    ASSERT_EQ(offered.parentSlot.get(), dealer.PlayerMeld2);
    Drag(C(35), dealer.PlayerMeld1);
    ASSERT_EQ(C(35).parentSlot.get(), dealer.PlayerMeld1);
    Run(1);
    EXPECT_EQ(undo.currentMeld, dealer.PlayerMeld2);
    EXPECT_TRUE(undo.button().Visible());
    ASSERT_TRUE(Reachable(undo.button().button()));
    EXPECT_NEAR(undo.button().button().WorldPosition().x,
                dealer.PlayerMeld2->node().WorldPosition().x, 1e-3);

    // The undo takes back the started meld only; the card on the complete meld stays.
    Tap(undo.button().button(), 1.5f);
    EXPECT_EQ(offered.parentSlot.get(), dealer.Pile);
    EXPECT_EQ(dealer.PlayerMeld2->Count(), 0);
    EXPECT_EQ(dealer.PlayerMeld1->Count(), 4);
    // And the turn can be finished: the stock card is passed on.
    Drag(offered, dealer.Center);
    EXPECT_EQ(offered.parentSlot.get(), dealer.Center);
    EXPECT_EQ(State(), GameState::EnemysTurn);
}

// Two melds started in one turn: completing or undoing one leaves the other offered.
TEST_F(StartedMeldTest, EachStartedMeldIsOfferedInTurn) {
    Card& offered = StartTurn();
    Drag(offered, dealer.PlayerMeld2);
    Drag(C(11), dealer.PlayerMeld3);  // nothing is on offer now: a hand card opens a meld
    ASSERT_EQ(C(11).parentSlot.get(), dealer.PlayerMeld3);
    Run(1);
    ASSERT_EQ(undo.currentMeld, dealer.PlayerMeld3);

    Tap(undo.button().button(), 1.5f);
    EXPECT_EQ(C(11).parentSlot.get(), dealer.PlayerHand);
    EXPECT_EQ(undo.currentMeld, dealer.PlayerMeld2);
    EXPECT_TRUE(undo.button().Visible());
    ASSERT_TRUE(Reachable(undo.button().button()));

    Tap(undo.button().button(), 1.5f);
    EXPECT_EQ(offered.parentSlot.get(), dealer.Pile);
    EXPECT_EQ(undo.currentMeld, nullptr);
    EXPECT_FALSE(undo.button().Visible());
}
