// What a slot does besides accepting or refusing: the hints a refusal shows, the sounds and
// turn changes of an accepted drop, the centre keeping one card, going off line, the hand's
// re-ordering and sort toggle, the swap exchange, and the online report.
#include "playscreen/reject_card.h"
#include "playscreen/undo_meld.h"
#include "table_fixture.h"

namespace {

// Helpers for tests that drop cards on the slots of a live table. A test lays cards, opens the
// target with OnLine(), drags a card onto it and then reads parentSlot, the tweens, the sounds and
// the game state. Phase, slots and cards are shared state, so order counts: ClearSounds() comes
// after the laying and before the drag, so that the counts belong to the drop alone, and Run()
// moves time on for pulses and delayed steps.
class SlotTest : public TableTest {
  public:
    // Two face-down cards keep the stock from being empty, because an empty stock and centre
    // together count as a tie. Ids 39 and 40 are taken by this and must not appear in `hand`.
    void PlayersTurnWithHand(std::initializer_list<int> hand) {
        SetState(GameState::PlayersTurn);
        PutFaceDown(dealer.Pile, {39, 40});
        Put(dealer.PlayerHand, hand);
    }
    // Puts a card on offer. It is turned before it is put down, so it already lies face up when it
    // joins the stock, on top of the two cards from PlayersTurnWithHand().
    void TopOfStockUp(int id) {
        C(id).Facing = CardFacing::Up;
        Put(dealer.Pile, {id});
        C(id).node().SetWorldPosition({dealer.Pile->node().WorldPosition().x, 0, -5});
    }
    // Asks whether the card's node has a tween running, not which one, so a card still on its way
    // to a slot could count as well.
    bool Pulsing(int id) { return engine.tweens.IsTweening(C(id).node()); }
};

}  // namespace

// Card 1 would open an empty meld from the hand, which is refused while 38 lies face up on the
// stock. The card goes back to the hand and the hint falls on the offered card.
TEST_F(SlotTest, OpeningAMeldWhileACardIsOnOfferPointsAtTheOffer) {
    PlayersTurnWithHand({1, 2, 3});
    TopOfStockUp(38);
    dealer.PlayerMeld1->OnLine();
    Drag(C(1), dealer.PlayerMeld1, 0.1f);
    EXPECT_EQ(C(1).parentSlot.get(), dealer.PlayerHand);
    EXPECT_TRUE(Pulsing(38));
    // The 0.1 s of the drag counts too: 0.1 + 0.42 = 0.52 s, just past the 0.5 s that both pulses
    // take.
    Run(0.42f);  // two pulses of 0.25 s
    EXPECT_FALSE(Pulsing(38));
}

// Eight cards in hand and two in the meld make ten, one more than the nine dealt, so a card has
// been taken and the unfinished pair 15, 25 is what stops the discard.
TEST_F(SlotTest, ADiscardWithAnIncompleteMeldPulsesItsCards) {
    PlayersTurnWithHand({1, 2, 3, 4, 5, 6, 7, 8});
    Meld(dealer.PlayerMeld1, {15, 25});
    dealer.Center->OnLine();
    ClearSounds();
    Drag(C(1), dealer.Center, 0.1f);
    EXPECT_EQ(C(1).parentSlot.get(), dealer.PlayerHand);
    EXPECT_EQ(Played("PumPumPum"), 1);
    EXPECT_TRUE(Pulsing(15));
    EXPECT_TRUE(Pulsing(25));
    Run(0.55f);  // three pulses of 0.25 s
    // 0.1 + 0.55 = 0.65 s is still inside the 0.75 s of three pulses; the next 0.2 s brings it to
    // 0.85 s, past the end.
    EXPECT_TRUE(Pulsing(15));
    Run(0.2f);
    EXPECT_FALSE(Pulsing(15));
}

// Nine cards are just the number dealt, so nothing has been taken yet. Unlike an incomplete meld,
// this refusal plays no sound and pulses none of the cards left in the hand.
TEST_F(SlotTest, ADiscardWithoutATakenCardIsRefusedSilently) {
    PlayersTurnWithHand({1, 2, 3, 4, 5, 6, 7, 8, 9});
    dealer.Center->OnLine();
    ClearSounds();
    Drag(C(1), dealer.Center, 0.1f);
    EXPECT_EQ(C(1).parentSlot.get(), dealer.PlayerHand);
    EXPECT_EQ(Played("PumPumPum"), 0);
    for (int id = 2; id <= 9; ++id) EXPECT_FALSE(Pulsing(id)) << id;
}

// The stock is face down and the centre empty, so no offer stands in the way of opening a meld
// from the hand. The undo remembers the meld, and the turn stays with the player.
TEST_F(SlotTest, AMeldCardLocksAndOffersItsUndo) {
    PlayersTurnWithHand({1, 2, 3});
    dealer.PlayerMeld1->OnLine();
    ClearSounds();
    Drag(C(2), dealer.PlayerMeld1);
    EXPECT_EQ(C(2).parentSlot.get(), dealer.PlayerMeld1);
    EXPECT_EQ(game.undoMeld().currentMeld, dealer.PlayerMeld1);
    EXPECT_EQ(Played("CardLocks"), 1);
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);
}

// Passing the offered card on to the centre counts as the whole move, so the phase changes without
// a discard from the hand.
TEST_F(SlotTest, TheStockCardOnTheCentreEndsTheTurn) {
    PlayersTurnWithHand({1, 2, 3});
    TopOfStockUp(38);
    dealer.Center->OnLine();
    ClearSounds();
    Drag(C(38), dealer.Center);
    EXPECT_EQ(C(38).parentSlot.get(), dealer.Center);
    EXPECT_EQ(gm.gameState(), GameState::EnemysTurn);
    EXPECT_EQ(Played("CardToCenter"), 1);
    // Without a computer opponent the next side may take the centre card.
    EXPECT_EQ(C(38).State(), CardState::Enable);
}

// Taking the centre card into an own meld is the start of a turn, not its end: the player still
// has to discard.
TEST_F(SlotTest, TheCentreCardOnOnesOwnMeldKeepsTheTurn) {
    PlayersTurnWithHand({1, 2, 3});
    Put(dealer.Center, {17});
    dealer.PlayerMeld1->OnLine();
    Drag(C(17), dealer.PlayerMeld1);
    EXPECT_EQ(C(17).parentSlot.get(), dealer.PlayerMeld1);
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);
}

// Card 24 continues the run 21, 22, 23. The same drop on an own meld would keep the turn, but on
// the other side's meld it hands the turn over. The phase is switched back before the drag,
// because the drop is judged by the phase it happens in.
TEST_F(SlotTest, AFittingCardLaidOnTheOpponentsMeldForcesTheTurnOver) {
    PlayersTurnWithHand({1});
    SetState(GameState::EnemysTurn);
    Meld(dealer.EnemyMeld1, {21, 22, 23});
    SetState(GameState::PlayersTurn);
    TopOfStockUp(24);
    dealer.EnemyMeld1->OnLine();
    ClearSounds();
    Drag(C(24), dealer.EnemyMeld1);
    EXPECT_EQ(C(24).parentSlot.get(), dealer.EnemyMeld1);
    EXPECT_EQ(gm.gameState(), GameState::EnemysTurn);
    EXPECT_EQ(Played("PumPumPum"), 1);
}

// The mirror case: the opponent lays 34 on the run 31, 32, 33, the turn comes to the player, and
// cardForced holds the card that was forced.
TEST_F(SlotTest, TheOpponentForcingACardShowsTheRejectButton) {
    PlayersTurnWithHand({1, 2, 3, 4, 5, 6});
    Meld(dealer.PlayerMeld1, {31, 32, 33});
    SetState(GameState::EnemysTurn);
    TopOfStockUp(34);
    dealer.PlayerMeld1->OnLine();
    // Emptied just before the drag, so the line looked for below must come from this drop.
    engine.log.ClearRecent();
    Drag(C(34), dealer.PlayerMeld1);
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);
    EXPECT_EQ(game.dealer().cardForced, &C(34));
    EXPECT_TRUE(engine.log.Contains("TARABEL515: CardSlot=PlayerMeld1       Card=Bastos-4"));
}

TEST_F(SlotTest, ASecondCardInTheCentreSendsTheOlderToTheTrash) {
    Put(dealer.Center, {5});
    Put(dealer.Center, {6});
    EXPECT_EQ(dealer.Center->CardsList, std::vector<Card*>{&C(6)});
    EXPECT_EQ(C(5).parentSlot.get(), dealer.Trash);
    EXPECT_EQ(C(5).State(), CardState::Disabled);
    EXPECT_FLOAT_EQ(C(5).shine().Alpha(), 0);  // the trash dims its gloss
}

// One card could still begin a run or a set, so the meld with only 7 has no kind to keep. With 5
// and 6 the kind is fixed as Suit, and 4 fits at the low end.
TEST_F(SlotTest, GoingOffLineParksMeldsAndForgetsOnlyAnUnfixedKind) {
    Meld(dealer.PlayerMeld2, {5, 6});
    Meld(dealer.EnemyMeld3, {7});
    dealer.PlayerMeld2->OffLine();
    dealer.EnemyMeld3->OffLine();
    EXPECT_FLOAT_EQ(dealer.PlayerMeld2->node().localPosition.x, 22);
    EXPECT_FLOAT_EQ(dealer.EnemyMeld3->node().localPosition.x, 24);
    EXPECT_FALSE(dealer.PlayerMeld2->acceptDrops);
    // Two cards fix the kind: the parked run still takes its next card.
    EXPECT_EQ(dealer.PlayerMeld2->cardInSlotMeldBy, MeldBy::Suit);
    EXPECT_TRUE(dealer.PlayerMeld2->canICameIn(C(4)));
    EXPECT_EQ(dealer.EnemyMeld3->cardInSlotMeldBy, MeldBy::NA);
}

// The counterpart of the test above, where no turn was set and a parked meld stopped taking drops.
TEST_F(SlotTest, AMeldKeepsTakingDropsOffLineDuringATurn) {
    SetState(GameState::PlayersTurn);
    dealer.PlayerMeld1->OnLine();
    dealer.PlayerMeld1->OffLine();
    EXPECT_TRUE(dealer.PlayerMeld1->acceptDrops);
}

TEST_F(SlotTest, ACardReleasedOverItsHandTakesItsPlaceByX) {
    FakeOnline online;
    gm.gameLocation = GameLocation::OnLine;
    // `online` is a local that dies before the fixture does, so the link is set back to null at
    // the end and gm keeps no dangling pointer.
    gm.onlineLink = &online;
    PlayersTurnWithHand({1, 2, 3});
    dealer.PlayerHand->OnLine();
    // A little to the right of card 3, the last in the row, so card 1 should end up behind it. The
    // online report carries the card's id and this same x.
    const float right = C(3).node().WorldPosition().x + 0.3f;
    DragTo(C(1), right, dealer.PlayerHand->node().WorldPosition().y);
    const std::vector<Card*> order = dealer.PlayerHand->SortCardsInX();
    EXPECT_EQ(order, (std::vector<Card*>{&C(2), &C(3), &C(1)}));
    ASSERT_EQ(online.sorts.size(), 1u);
    EXPECT_EQ(online.sorts[0].first, 1);
    EXPECT_FLOAT_EQ(online.sorts[0].second, right);
    gm.onlineLink = nullptr;
}

// Ranks are 7, 7 and 2, and 37 is of a later suit, so both sorts give 2, 7, 37. What tells them
// apart here is currentlySortBy.
TEST_F(SlotTest, TheSortToggleAlternatesRankAndSuit) {
    Put(dealer.PlayerHand, {37, 7, 2});
    CardSlot& hand = *dealer.PlayerHand;
    hand.currentlySortBy = SortBy::Rank;
    hand.ToogleSortHand();
    Run(0.5f);
    EXPECT_EQ(hand.currentlySortBy, SortBy::Suit);
    EXPECT_EQ(hand.SwapSortBy, SortBy::Suit);
    EXPECT_EQ(hand.SortCardsInX(), (std::vector<Card*>{&C(2), &C(7), &C(37)}));
    hand.ToogleSortHand();
    Run(0.5f);
    EXPECT_EQ(hand.currentlySortBy, SortBy::Rank);
    EXPECT_EQ(hand.SortCardsInX(), (std::vector<Card*>{&C(2), &C(7), &C(37)}));
    dealer.Center->ToogleSortHand();  // not a hand: nothing
    EXPECT_EQ(dealer.Center->SwapSortBy, SortBy::PositionX);
}

// The exchange waits for one card from each hand. Once both lie there, each goes to the other
// hand, the phase becomes SwappingDone and the slot closes.
TEST_F(SlotTest, TheSwapCardsChangeHands) {
    SetState(GameState::Swapping);
    Put(dealer.PlayerHand, {1, 2});
    Put(dealer.EnemyHand, {11, 12});
    dealer.Swap->OnLine();
    Drag(C(1), dealer.Swap);  // the player's card first: nothing happens yet
    Run(2);
    EXPECT_EQ(C(1).parentSlot.get(), dealer.Swap);
    Drag(C(11), dealer.Swap);
    const float gap = C(1).node().WorldPosition().x - C(11).node().WorldPosition().x;
    EXPECT_NEAR(gap, 2.42f, 1e-3);  // the opponent's card on the left
    Run(3);
    EXPECT_EQ(C(1).parentSlot.get(), dealer.EnemyHand);
    EXPECT_EQ(C(11).parentSlot.get(), dealer.PlayerHand);
    EXPECT_EQ(gm.gameState(), GameState::SwappingDone);
    EXPECT_EQ(dealer.Swap->Count(), 0);
    EXPECT_FALSE(dealer.Swap->acceptDrops);
}

// Laying a card knows nothing of the network: the online layer sends from the apply's
// MoveApplied, so cards laid by the deal, a split or an undo are never reported as moves.
TEST_F(SlotTest, AddingACardReportsNothingOnline) {
    FakeOnline online;
    gm.gameLocation = GameLocation::OnLine;
    gm.onlineLink = &online;
    // Declared before `watch`, because the handler holds a reference to it and locals are
    // destroyed in reverse order.
    int applied = 0;
    Subscriptions watch;
    watch.Add(game.events().Subscribe<MoveApplied>([&](const MoveApplied&) { ++applied; }));
    SetState(GameState::PlayersTurn);
    PutFaceDown(dealer.Pile, {40});
    Put(dealer.PlayerHand, {1});
    Put(dealer.Trash, {2});
    Put(dealer.Center, {3});
    // AddCard() is called directly, without a drag, as code that lays cards by itself would do.
    dealer.Center->AddCard(&C(40));
    dealer.PlayerMeld1->AddCard(&C(1));
    Run(1);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(online.sorts.empty());
    gm.onlineLink = nullptr;
}

TEST_F(SlotTest, NothingIsReportedWhileShufflingOrDealing) {
    FakeOnline online;
    gm.gameLocation = GameLocation::OnLine;
    gm.onlineLink = &online;
    for (GameState s : {GameState::Idle, GameState::ShuffleCards, GameState::Dealing}) {
        SetState(s);
        // The phase's number picks a different card each time, and the + 1 is there because card
        // ids begin at 1.
        dealer.Center->AddCard(&C(int(s) + 1));
    }
    EXPECT_TRUE(online.sorts.empty());
    gm.onlineLink = nullptr;
}
