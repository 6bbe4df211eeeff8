// Turns: the turned-up stock card and the centre, forcing a card onto the other side's meld,
// and the splitting of an over-long meld. Card ids: Oros 1-10, Copas 11-20, Espadas 21-30,
// Bastos 31-40, each suit in rank order.
#include "phases_fixture.h"

namespace {

class TurnsTest : public PhasesTest {
  protected:
    void SetUp() override { PlayToFirstTurn(); }
};

TEST_F(TurnsTest, ACardLaidOnTheCentreEndsTheTurnAndTheNextTurnUpTrashesIt) {
    Turn(GameState::PlayersTurn);
    Card& offered = *dealer.Pile->TopCard();
    ASSERT_EQ(offered.Facing, CardFacing::Up);
    Drag(offered, dealer.Center);
    EXPECT_EQ(offered.parentSlot.get(), dealer.Center);
    EXPECT_EQ(State(), GameState::EnemysTurn);

    // The opponent turns up the next card: the one nobody took goes to the trash.
    dealer.FlipTopPileCard();
    Run(1);
    EXPECT_EQ(offered.parentSlot.get(), dealer.Trash);
    Drag(*dealer.Pile->TopCard(), dealer.Center);
    EXPECT_EQ(State(), GameState::PlayersTurn);
    Shot("turn_through_centre");
}

TEST_F(TurnsTest, TheCentreCardTakenIntoTheSidesOwnMeldKeepsTheTurn) {
    ClearSide(false);
    Put(dealer.EnemyHand, {31, 32, 33, 34, 35, 36, 37, 38});
    Put(dealer.EnemyMeld1, {5});
    Turn(GameState::PlayersTurn);
    Drag(TurnUp(15), dealer.Center);  // the 5 of Copas, on offer to the opponent
    ASSERT_EQ(State(), GameState::EnemysTurn);
    Drag(C(15), dealer.EnemyMeld1);
    EXPECT_EQ(C(15).parentSlot.get(), dealer.EnemyMeld1);
    EXPECT_EQ(State(), GameState::EnemysTurn);
}

// A card that fits the other side's meld may be laid there from the stock or from the own
// hand (after taking a card); the other side gets the turn at once.
struct ForceCase {
    const char* name;
    bool byPlayer;
    bool fromHand;
};

class ForcingTest : public TurnsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForcingTest, TheOtherSideGetsTheTurnAtOnce) {
    const ForceCase c = GetParam();
    const bool player = c.byPlayer;
    // The receiving side holds one meld of three and is below its limit.
    ClearSide(!player);
    CardSlot* hand = Side(!player)[0];
    CardSlot* meld = Side(!player)[1];
    Put(hand, {31, 32, 33, 34, 35, 36});
    Put(meld, {13, 14, 15});
    Turn(player ? GameState::PlayersTurn : GameState::EnemysTurn);
    if (c.fromHand) {
        // The giver takes the turned-up card into a meld of its own first, then gives the
        // 6 of Copas from its hand.
        ClearSide(player);
        Put(Side(player)[0], {16, 21, 22, 23, 24, 25, 26, 27});
        Put(Side(player)[1], {8, 9, 10});
        Turn(player ? GameState::PlayersTurn : GameState::EnemysTurn);
        Drag(TurnUp(7), Side(player)[1]);
        ASSERT_EQ(C(7).parentSlot.get(), Side(player)[1]);
    } else {
        TurnUp(16);
    }
    audio.played.clear();
    engine.log.ClearRecent();
    Drag(C(16), meld);
    EXPECT_EQ(C(16).parentSlot.get(), meld);
    EXPECT_EQ(State(), player ? GameState::EnemysTurn : GameState::PlayersTurn);
    EXPECT_EQ(Played("PumPumPum"), 1);
    if (!player) {
        EXPECT_TRUE(engine.log.Contains("TARABEL515: CardSlot=PlayerMeld1       Card=Copas-6"));
    }
    Shot(std::string("forced_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Sides, ForcingTest,
                         ::testing::Values(ForceCase{"player_stock", true, false},
                                           ForceCase{"player_hand", true, true},
                                           ForceCase{"enemy_stock", false, false},
                                           ForceCase{"enemy_hand", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnsTest, ACardTheOtherSidesMeldCannotTakeFliesBack) {
    ClearSide(false);
    Put(dealer.EnemyHand, {31, 32, 33, 34, 35, 36});
    Put(dealer.EnemyMeld1, {13, 14, 15});
    Turn(GameState::PlayersTurn);
    Card& card = TurnUp(18);
    const platform::Vec3 home = card.node().WorldPosition();
    Drag(card, dealer.EnemyMeld1);
    EXPECT_EQ(card.parentSlot.get(), dealer.Pile);
    EXPECT_EQ(State(), GameState::PlayersTurn);
    EXPECT_NEAR(card.node().WorldPosition().x, home.x, 1e-3);
}

TEST_F(TurnsTest, AMeldOfSevenIsSplitIntoFourAndThree) {
    ClearSide(true);
    Put(dealer.PlayerHand, {31, 32, 33});
    Put(dealer.PlayerMeld1, {11, 12, 13, 14, 15, 16});
    Turn(GameState::PlayersTurn);
    Drag(TurnUp(17), dealer.PlayerMeld1);
    std::vector<int> first, second;
    for (Card* card : dealer.PlayerMeld1->SortCardsInX()) first.push_back(card->CardID);
    for (Card* card : dealer.PlayerMeld2->SortCardsInX()) second.push_back(card->CardID);
    EXPECT_EQ(first, (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(second, (std::vector<int>{15, 16, 17}));
    EXPECT_EQ(dealer.PlayerMeld2->cardInSlotMeldBy, MeldBy::Suit);
    EXPECT_EQ(State(), GameState::PlayersTurn);
    Shot("split");
}

TEST_F(TurnsTest, NoCardIsTurnedUpWhileASideIsAtItsLimit) {
    Turn(GameState::PlayersTurn);
    ClearSide(true);
    Put(dealer.PlayerHand, {31, 32, 33, 34, 35, 36, 37, 38, 39, 40});
    Run(1);
    ASSERT_TRUE(dealer.side(SideId::Player).AtLimit());
    Card* top = dealer.Pile->TopCard();
    const int stock = dealer.Pile->Count();
    dealer.FlipTopPileCard();
    Run(1);
    EXPECT_EQ(dealer.Pile->TopCard(), top);
    EXPECT_EQ(dealer.Pile->Count(), stock);
    EXPECT_FALSE(dealer.TopPileCardAnimationRunningNotToFaceUp);
}

// The card being turned up is on offer from the press on: while it slides aside with its back
// showing, and after it has turned, a hand card may not open a meld. Before the press it may.
struct TurnUpWindowCase {
    const char* name;
    int framesAfterTurnUp;  // -1: no card is being turned up
    bool opens;
};

class TurnUpWindowTest : public TurnsTest,
                         public ::testing::WithParamInterface<TurnUpWindowCase> {};

TEST_P(TurnUpWindowTest, AHandCardOpensAMeldOnlyWithNothingOnOffer) {
    const TurnUpWindowCase c = GetParam();
    Turn(GameState::PlayersTurn);
    for (Card* card : std::vector<Card*>(dealer.Pile->CardsList)) {
        if (card->Facing == CardFacing::Up) dealer.Trash->AddCard(card);
    }
    Run(0.5f);
    ASSERT_EQ(dealer.PlayerMeld1->Count(), 0);
    ASSERT_FALSE(dealer.TopcardPileIsFaceUp());
    ASSERT_FALSE(dealer.ThereIsACardInCenter());
    if (c.framesAfterTurnUp >= 0) {
        ASSERT_TRUE(dealer.FlipTopPileCard());
        Run(c.framesAfterTurnUp / 60.f);
    }
    // Picked up and let go over the meld within the frame.
    Card& held = *dealer.PlayerHand->CardsList.front();
    const platform::Rect r = dealer.PlayerMeld1->GetRectangle();
    held.OnCardPickup();
    held.node().SetWorldPosition(
        {r.x + r.width / 2, r.y + r.height / 2, held.node().WorldPosition().z});
    held.OnCardDrag();
    held.OnCardDrop();
    Run(1.5f);
    EXPECT_EQ(held.parentSlot.get(), c.opens ? dealer.PlayerMeld1 : dealer.PlayerHand);
}

INSTANTIATE_TEST_SUITE_P(Times, TurnUpWindowTest,
                         ::testing::Values(TurnUpWindowCase{"NothingTurnedUp", -1, true},
                                           TurnUpWindowCase{"AtThePress", 0, false},
                                           TurnUpWindowCase{"WhileItSlides", 5, false},
                                           TurnUpWindowCase{"JustTurned", 12, false},
                                           TurnUpWindowCase{"Settled", 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
