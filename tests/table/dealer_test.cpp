// The dealer: the direction table, limits, the winner and tie checks, meld splitting, the
// computer's unplaced card, and which cards may be touched in each turn.
#include <algorithm>

#include "settings/game_settings.h"
#include "table/move_check.h"
#include "table_fixture.h"

using DealerTest = TableTest;

// Checks the ways between kinds of slot, apart from phase, limits and meld rules. A way listed as
// allowed here can still be refused by the move check.
TEST_F(DealerTest, TheDirectionTable) {
    using T = CardSlotType;
    // Pointers to members let the table name slots without a dealer at hand; `dealer.*(c.from)`
    // then picks the slot of this test's own dealer.
    struct Case {
        CardSlot* Dealer::*from;
        CardSlot* Dealer::*to;
        bool allowed;
    };
    const Case cases[] = {
        {&Dealer::Pile, &Dealer::Center, true},
        {&Dealer::Pile, &Dealer::EnemyMeld2, true},
        {&Dealer::Pile, &Dealer::PlayerHand, false},
        {&Dealer::Pile, &Dealer::Trash, false},
        {&Dealer::Center, &Dealer::Trash, true},
        {&Dealer::Center, &Dealer::PlayerMeld3, true},
        {&Dealer::Center, &Dealer::PlayerHand, false},
        {&Dealer::Swap, &Dealer::EnemyHand, true},
        {&Dealer::Swap, &Dealer::Center, false},
        {&Dealer::PlayerHand, &Dealer::Swap, true},
        {&Dealer::PlayerHand, &Dealer::EnemyMeld1, true},
        {&Dealer::EnemyHand, &Dealer::PlayerMeld2, true},
        {&Dealer::EnemyHand, &Dealer::PlayerHand, false},
        {&Dealer::EnemyMeld1, &Dealer::EnemyMeld3, true},
        {&Dealer::EnemyMeld1, &Dealer::PlayerMeld1, false},
        {&Dealer::PlayerMeld2, &Dealer::PlayerMeld1, true},
        {&Dealer::PlayerMeld2, &Dealer::Center, false},
        {&Dealer::Trash, &Dealer::Center, false},
        {&Dealer::PileRevealed, &Dealer::Center, false},
        {&Dealer::ShuffleProReadyPile, &Dealer::Pile, false},
    };
    for (const Case& c : cases) {
        CardSlot* from = dealer.*(c.from);
        CardSlot* to = dealer.*(c.to);
        const auto& ways = Destinations(from->SlotType);
        EXPECT_EQ(std::find(ways.begin(), ways.end(), to->SlotType) != ways.end(), c.allowed)
            << Name(from->SlotType) << " -> " << Name(to->SlotType);
    }
    // A slot type without ways gives an empty list, so a caller can search the result without a
    // special case.
    EXPECT_TRUE(Destinations(CardSlotType::None).empty());
    // The sizes catch a way or a source that was added or dropped but is not among the cases
    // above.
    EXPECT_EQ(dealer.ValidCardDirection.size(), 11u);
    EXPECT_EQ(dealer.ValidCardDirection.at(T::Pile).size(), 7u);
}

// With 8 cards dealt the limit is 9. Six in hand and two in the meld make 8, card 3 makes 9, and
// card 17 makes 10, which is no longer at the limit: the test is for equality, not for "at least".
// Two cards leave a meld incomplete, three complete it.
TEST_F(DealerTest, ASideIsAtItsLimitWithExactlyOneCardMoreThanDealt) {
    game.settings().SetDeal8Cards(true);
    // Has to follow the change of setting, since this call brings the dealer's hand size up to
    // date.
    dealer.UpdateMaxNumberOfCardsInHands();
    ASSERT_EQ(dealer.NumberOfCardsDealtToHands(), 8);
    Put(dealer.PlayerHand, {11, 12, 13, 14, 15, 16});
    Meld(dealer.PlayerMeld1, {1, 2});
    EXPECT_FALSE(dealer.side(SideId::Player).AtLimit());
    EXPECT_TRUE(dealer.side(SideId::Player).MeldsIncomplete());
    Meld(dealer.PlayerMeld1, {3});
    EXPECT_EQ(dealer.side(SideId::Player).Total(), 9);
    EXPECT_TRUE(dealer.side(SideId::Player).AtLimit());
    EXPECT_FALSE(dealer.side(SideId::Player).MeldsIncomplete());
    Put(dealer.PlayerHand, {17});
    EXPECT_FALSE(dealer.side(SideId::Player).AtLimit());
    EXPECT_FALSE(dealer.side(SideId::Enemy).AtLimit());
}

// Both halves hold nine cards, the limit with 8 dealt. 4 + 3 + 2 fails because of the pair; after
// the pair goes to the trash, 14 and 15 lengthen the second run and 4 + 5 wins.
TEST_F(DealerTest, ASideWinsAtItsLimitWithOnlyCompleteMelds) {
    game.settings().SetDeal8Cards(true);
    dealer.UpdateMaxNumberOfCardsInHands();
    SetState(GameState::PlayersTurn);
    // Keeps the stock from being empty, so the first check cannot end in a tie.
    PutFaceDown(dealer.Pile, {40});
    Meld(dealer.PlayerMeld1, {1, 2, 3, 4});
    Meld(dealer.PlayerMeld2, {11, 12, 13});
    Meld(dealer.PlayerMeld3, {21, 22});
    dealer.DoWeHaveAWinner();
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);  // 4, 3 and 2: not yet

    Put(dealer.Trash, {21, 22});
    Meld(dealer.PlayerMeld2, {14, 15});
    ASSERT_TRUE(dealer.side(SideId::Player).AtLimit());
    // The count is compared with its value just before the check, so the test does not depend on
    // where the settings start.
    const int wins = game.settings().WinCount();
    dealer.DoWeHaveAWinner();
    EXPECT_EQ(game.settings().WinCount(), wins + 1);  // 4 and 5
    EXPECT_EQ(gm.gameState(), GameState::GameFinished);
}

// No cards are laid, so stock and centre are empty from the start. Locally the draw is counted
// within the call; online it comes about a second later.
TEST_F(DealerTest, AnEmptyStockAndCentreIsATieAtOnceLocallyAndASecondLaterOnline) {
    Game_Settings& settings = game.settings();
    const int ties = settings.DrawCount();
    SetState(GameState::PlayersTurn);
    dealer.DoWeHaveAWinner();
    EXPECT_EQ(settings.DrawCount(), ties + 1);

    gm.gameLocation = GameLocation::OnLine;
    SetState(GameState::PlayersTurn);
    dealer.DoWeHaveAWinner();
    // A second call during the wait must not start another countdown. Otherwise the draws would go
    // up by two, which the later Run(1.5f) gives time to show.
    dealer.DoWeHaveAWinner();
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);
    Run(1.05f);
    EXPECT_EQ(settings.DrawCount(), ties + 2);
    Run(1.5f);
    EXPECT_EQ(settings.DrawCount(), ties + 2) << "the tie is declared once";
}

// Stock and centre are empty here too, but ten cards are the limit with nine dealt. The side has
// no melds to win with and still has its discard to make, so play goes on.
TEST_F(DealerTest, NoTieWhileASideIsAtItsLimit) {
    SetState(GameState::PlayersTurn);
    Put(dealer.PlayerHand, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    dealer.DoWeHaveAWinner();
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);
}

// Four cards stay on the left and the rest move to a free meld: 7 splits into 4 and 3, 8 into 4
// and 4. Both parts must hold at least three cards to be complete.
TEST_F(DealerTest, ALongMeldIsSplitFromItsRightEnd) {
    struct Case {
        std::vector<int> run;
        std::vector<int> stays, moves;
    };
    const Case cases[] = {{{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4}, {5, 6, 7}},
                          {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4}, {5, 6, 7, 8}}};
    SetState(GameState::PlayersTurn);
    for (const Case& c : cases) {
        for (CardSlot* meld : {dealer.PlayerMeld1, dealer.PlayerMeld2}) {
            // Loops over a copy, because RemoveCard() changes the meld's own list while the loop
            // runs.
            for (Card* card : std::vector<Card*>(meld->CardsList)) meld->RemoveCard(*card);
            meld->OffLine();
        }
        for (int id : c.run) {
            ASSERT_TRUE(dealer.PlayerMeld1->canICameIn(C(id)));
            dealer.PlayerMeld1->AddCard(&C(id));
        }
        // SortCardsInX() goes by where the cards lie, so they get time to reach their places
        // before the split and again before the order is read.
        Run(0.5f);
        EXPECT_TRUE(dealer.SplitMelds(SideId::Player));
        Run(0.5f);
        std::vector<int> stays, moves;
        for (const Card* card : dealer.PlayerMeld1->SortCardsInX()) stays.push_back(card->CardID);
        for (const Card* card : dealer.PlayerMeld2->SortCardsInX()) moves.push_back(card->CardID);
        EXPECT_EQ(stays, c.stays);
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(dealer.PlayerMeld2->cardInSlotMeldBy, MeldBy::Suit);
    }
    // The last case left two melds of four, and neither is long enough to split again.
    EXPECT_FALSE(dealer.SplitMelds(SideId::Player));
}

// Card 2 is let go at y 0.5, away from the hand. With a computer opponent it stays where it was
// dropped and the whistle is not heard.
TEST_F(DealerTest, TheComputersUnplacedCardIsNotSentBack) {
    SetState(GameState::EnemysTurn);
    Put(dealer.EnemyHand, {1, 2, 3});
    dealer.EnemyIsAI = true;  // after the phase began, so no computer turn is running
    DragTo(C(2), 0, 0.5f);
    EXPECT_EQ(Played("WhistleOut"), 0);
    EXPECT_NEAR(C(2).node().WorldPosition().y, 0.5f, 1e-4);
}

// Of the run 31 to 34 only the ends can be touched, since taking 32 or 33 out would tear it apart.
// The centre card 21 is the offer.
TEST_F(DealerTest, InTheOpponentsTurnOnlyItsCardsAndTheOfferAreTouchable) {
    SetState(GameState::EnemysTurn);
    Put(dealer.EnemyHand, {1, 2});
    Put(dealer.PlayerHand, {11, 12});
    Put(dealer.Center, {21});
    Meld(dealer.EnemyMeld1, {31, 32, 33, 34});
    dealer.UpdatePlayingCardsStatus();
    Run(0.1f);
    for (int id : {1, 2, 21, 31, 34}) EXPECT_EQ(C(id).State(), CardState::Enable) << id;
    for (int id : {11, 12, 32, 33}) EXPECT_EQ(C(id).State(), CardState::Disabled) << id;
}

// The update is asked for once, while the deck is busy, and is neither dropped nor carried out
// early. It takes effect shortly after the flag clears, without a second call.
TEST_F(DealerTest, TheStatusRoutineWaitsForTheDeckToSettle) {
    SetState(GameState::PlayersTurn);
    Put(dealer.PlayerHand, {1});
    C(1).SetState(CardState::Disabled);
    deck.deckIsBusy = true;
    dealer.UpdatePlayingCardsStatus();
    Run(0.5f);
    EXPECT_EQ(C(1).State(), CardState::Disabled);
    deck.deckIsBusy = false;
    Run(0.05f);
    EXPECT_EQ(C(1).State(), CardState::Enable);
}

// The hint looks at both sides whoever's turn it is. One sound covers all the pulsing cards, and
// the complete run 21 to 23 stays still.
TEST_F(DealerTest, AnIncompleteMeldHintPulsesBothSidesMelds) {
    Meld(dealer.EnemyMeld2, {1});
    Meld(dealer.PlayerMeld3, {11, 12});
    Meld(dealer.PlayerMeld1, {21, 22, 23});
    ClearSounds();
    dealer.HintIncopletedMeld();
    EXPECT_EQ(Played("PumPumPum"), 1);
    for (int id : {1, 11, 12}) EXPECT_TRUE(engine.tweens.IsTweening(C(id).node())) << id;
    for (int id : {21, 22, 23}) EXPECT_FALSE(engine.tweens.IsTweening(C(id).node())) << id;
}
