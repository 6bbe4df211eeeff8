// The meld rule, the drop rule's refusals and acceptances (each case on a fresh table, the
// card moved by pick-up, drag and drop), touchable meld cards and the online report.
#include <functional>

#include "table_fixture.h"

// ---------------------------------------------------------------- the meld rule

struct MeldCase {
    // Ids laid in this order, so each has to fit the cards before it.
    std::vector<int> meld;
    int card;
    bool accepted;
    MeldBy kind;  // the meld's kind after the question
};

class MeldRule : public TableTest, public ::testing::WithParamInterface<MeldCase> {};

// Builds the meld card by card, then asks about one more card without adding it, and checks both
// the answer and the kind the meld is left with.
TEST_P(MeldRule, Decides) {
    const MeldCase& c = GetParam();
    CardSlot* meld = dealer.PlayerMeld1;
    for (int id : c.meld) {
        // The question is more than a check: asked of a one-card meld, a fitting card settles
        // cardInSlotMeldBy, to Rank for 15 on 5 and to Suit for 6 on 5. Adding cards without
        // asking first would leave out that step.
        ASSERT_TRUE(meld->canICameIn(C(id)));
        meld->AddCard(&C(id));
    }
    Run(0.5f);
    EXPECT_EQ(meld->canICameIn(C(c.card)), c.accepted);
    EXPECT_EQ(meld->cardInSlotMeldBy, c.kind);
    EXPECT_EQ(dealer.LastMovedSuit, C(c.card).Suit);  // recorded whatever the answer
}

// Ids count ten to a suit, so equal ranks lie ten apart: 5, 15, 25 and 35 are the four fives. A
// refused card leaves the kind as it was, NA on a single card and Suit or Rank once two cards have
// fixed it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeldRule,
    ::testing::Values(
        MeldCase{{}, 22, true, MeldBy::NA},
        MeldCase{{5}, 15, true, MeldBy::Rank},  // 5 Oros + 5 Copas
        MeldCase{{5}, 6, true, MeldBy::Suit},   // + 6 Oros
        MeldCase{{5}, 4, true, MeldBy::Suit},   // + 4 Oros
        MeldCase{{5}, 7, false, MeldBy::NA},    // a gap
        MeldCase{{5}, 16, false, MeldBy::NA},   // 6 of another suit
        MeldCase{{7}, 8, true, MeldBy::Suit},   // 7 and 8 are neighbours
        MeldCase{{10}, 11, false, MeldBy::NA},  // ids 10, 11: other suits
        MeldCase{{3, 4, 5}, 2, true, MeldBy::Suit}, MeldCase{{3, 4, 5}, 6, true, MeldBy::Suit},
        MeldCase{{3, 4, 5}, 7, false, MeldBy::Suit}, MeldCase{{3, 4, 5}, 16, false, MeldBy::Suit},
        MeldCase{{3, 4, 5}, 13, false, MeldBy::Suit},
        MeldCase{{8, 9, 10}, 1, false, MeldBy::Suit},  // no wrap
        MeldCase{{5, 15, 25}, 35, true, MeldBy::Rank}, MeldCase{{5, 15}, 6, false, MeldBy::Rank}));

// ---------------------------------------------------------------- touchable meld cards

using MeldCards = TableTest;

// A meld can spare a card only if three remain and still form a meld. Four of a rank can lose any
// one, a run of four or more only its two ends, and a meld of three none.
TEST_F(MeldCards, OnlyCardsAMeldCanSpareBecomeTouchable) {
    struct Case {
        std::vector<int> meld;
        std::vector<int> touchable;
    };
    const Case cases[] = {{{5, 15, 25, 35}, {5, 15, 25, 35}},
                          {{2, 3, 4, 5}, {2, 5}},
                          {{2, 3, 4, 5, 6}, {2, 6}},
                          {{2, 3, 4}, {}},
                          {{7, 17, 27}, {}}};
    for (const Case& c : cases) {
        CardSlot* meld = dealer.PlayerMeld2;
        // The loop walks a copy, because RemoveCard takes cards out of the list that would
        // otherwise be iterated.
        for (Card* card : std::vector<Card*>(meld->CardsList)) meld->RemoveCard(*card);
        // The same slot serves every case, so the kind has to be forgotten in between. A Rank left
        // over from the fives would refuse the 3 after the 2 in the next case.
        meld->OffLine();
        for (int id : c.meld) {
            ASSERT_TRUE(meld->canICameIn(C(id)));
            meld->AddCard(&C(id));
        }
        Run(0.5f);
        // All cards start out disabled, so an enabled card afterwards can only be the work of
        // UpdateCardsStatInMeld.
        for (int id : c.meld) C(id).SetState(CardState::Disabled);
        meld->UpdateCardsStatInMeld();
        for (int id : c.meld) {
            const bool expected =
                std::find(c.touchable.begin(), c.touchable.end(), id) != c.touchable.end();
            EXPECT_EQ(C(id).State() == CardState::Enable, expected) << "card " << id;
        }
    }
}

// ---------------------------------------------------------------- a meld still settling

// Right after a card joins a run, the cards fly to their places for a while: the 4 dropped
// over the right edge of 5-6 passes over the 5 and the 6 on its way left. The run is 4-5-6
// all that time, whatever is drawn where.
TEST_F(TableTest, ARunAnswersByRankWhileItsCardsStillFly) {
    SetState(GameState::PlayersTurn);
    PutFaceDown(dealer.Pile, {39, 40});
    // The 4 and the 3 are played below; the 11 stays, so the hand is never emptied.
    Put(dealer.PlayerHand, {3, 4, 11});
    CardSlot* meld = dealer.PlayerMeld1;
    meld->OnLine();
    Meld(meld, {5, 6});
    const platform::Rect r = meld->GetRectangle();
    // The drop point is 0.05 inside the right edge, on the far side from where the 4 belongs in
    // the run. The final 0 leaves no settling time, so the questions start while the cards are in
    // motion.
    DragTo(C(4), r.x + r.width - 0.05f, r.y + r.height / 2, 0);
    ASSERT_EQ(C(4).parentSlot.get(), meld);
    // Twelve frames of 1/60 s cover the first 0.2 s of the flight. In each, 3 and 7 extend 4-5-6
    // and 2 would leave a gap; an answer read from x positions would change as the cards pass each
    // other.
    for (int frame = 0; frame < 12; ++frame) {
        EXPECT_TRUE(meld->canICameIn(C(3))) << "frame " << frame;
        EXPECT_TRUE(meld->canICameIn(C(7))) << "frame " << frame;
        EXPECT_FALSE(meld->canICameIn(C(2))) << "frame " << frame;
        engine.Step(1 / 60.f);
    }
    // Dropped while the cards are still on their way.
    Drag(C(3), meld, 0);
    ASSERT_EQ(C(3).parentSlot.get(), meld);
    // Only the ends of 3-4-5-6 may leave it, read from the ranks as well.
    for (Card* card : meld->CardsList) card->SetState(CardState::Disabled);
    meld->UpdateCardsStatInMeld();
    EXPECT_EQ(C(3).State(), CardState::Enable);
    EXPECT_EQ(C(6).State(), CardState::Enable);
    EXPECT_EQ(C(4).State(), CardState::Disabled);
    EXPECT_EQ(C(5).State(), CardState::Disabled);
}

// ---------------------------------------------------------------- the drop rule

struct DropCase {
    const char* name;
    // Runs inside the test body on that test's own fixture, so nothing is shared between cases.
    std::function<void(TableTest&)> setup;  // lays the table out and sets the phase
    int card;
    // A pointer to member, because the cases are built before any fixture and its dealer exist;
    // the test applies it to its own dealer.
    CardSlot* Dealer::*target;
    bool accepted;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's sentence as the
// parameter, which makes a failing case recognisable although the test names carry only an index.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropRule : public TableTest, public ::testing::WithParamInterface<DropCase> {};

// Ownership decides the outcome: an accepted card belongs to the target afterwards, a refused one
// still to the slot it came from.
TEST_P(DropRule, Decides) {
    const DropCase& c = GetParam();
    c.setup(*this);
    CardSlot* target = dealer.*(c.target);
    // Brought on line after the setup, so that a refusal comes from the rule and not from a parked
    // slot.
    target->OnLine();
    // Read after the setup, which may already have moved the card, and before the drag, which may
    // change it.
    CardSlot* from = C(c.card).parentSlot;
    Drag(C(c.card), target);
    EXPECT_EQ(C(c.card).parentSlot.get(), c.accepted ? target : from);
}

namespace {

using T = TableTest;

// The player's turn with a hand of `hand` (ids 1.. of Oros and Copas, avoiding the ids the
// cases play with) and the stock holding two face-down cards.
void PlayersTurnWithHand(T& t, std::initializer_list<int> hand) {
    t.SetState(GameState::PlayersTurn);
    // The stock is not empty, yet its cards lie face down, so none of them is on offer.
    t.PutFaceDown(t.dealer.Pile, {39, 40});
    t.Put(t.dealer.PlayerHand, hand);
}

void TopOfStockUp(T& t, int id) {
    // The facing is what puts a stock card on offer. While it lies there, the hand can neither
    // open a meld nor discard.
    t.C(id).Facing = CardFacing::Up;
    t.Put(t.dealer.Pile, {id});
    // Lying nearest of the stock, as the turned-up card does.
    t.C(id).node().SetWorldPosition({t.dealer.Pile->node().WorldPosition().x, 0, -5});
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, DropRule,
    ::testing::Values(DropCase{"a meld is opened from the hand when nothing is on offer",
                               [](T& t) {
                                   // The centre is empty and the stock is face down, so nothing
                                   // has to be taken before the hand may open a meld.
                                   PlayersTurnWithHand(t, {1, 2, 3});
                               },
                               1, &Dealer::PlayerMeld1, true},
                      DropCase{"no meld is opened from the hand while the stock's card lies up",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {1, 2, 3});
                                   // The only difference from the case above: 38 now lies face up
                                   // and blocks the hand.
                                   TopOfStockUp(t, 38);
                               },
                               1, &Dealer::PlayerMeld1, false},
                      DropCase{"the stock's card opens a meld",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {1, 2, 3});
                                   // Same table as before, but the card moved is the offered one
                                   // itself, which its own presence does not block.
                                   TopOfStockUp(t, 38);
                               },
                               38, &Dealer::PlayerMeld1, true},
                      DropCase{"no meld is opened in the other side's turn",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {1, 2, 3});
                                   // Hand and stock are those of the first case; the turn alone
                                   // causes the refusal.
                                   t.SetState(GameState::EnemysTurn);
                               },
                               1, &Dealer::PlayerMeld1, false},
                      DropCase{"no enemy meld is opened in the player's turn",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {1, 2, 3});
                                   // The player's own empty meld takes this very card two cases
                                   // up, so the refusal is due to whose meld it is.
                                   TopOfStockUp(t, 38);
                               },
                               38, &Dealer::EnemyMeld1, false},
                      DropCase{"a card out of a meld joins but does not open one",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {11});
                                   // With four cards the run can spare its end card 4, so the 4 is
                                   // free to leave; it is the empty target that refuses it.
                                   t.Meld(t.dealer.PlayerMeld1, {1, 2, 3, 4});
                               },
                               4, &Dealer::PlayerMeld2, false},
                      DropCase{"a discard needs a card taken first",
                               [](T& t) {
                                   // Nine cards in all mean that none has been taken this turn.
                                   // The next case has ten, and there the discard goes through.
                                   PlayersTurnWithHand(t, {1, 2, 3, 4, 5, 6, 7, 8, 9});
                               },
                               1, &Dealer::Center, false},
                      DropCase{"a discard after taking a card",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {1, 2, 3, 4, 5, 6, 7});
                                   // Cards in melds count too: 7 in the hand and 3 here make the
                                   // ten that allow a discard.
                                   t.Meld(t.dealer.PlayerMeld1, {15, 25, 35});
                               },
                               1, &Dealer::Center, true},
                      DropCase{"no discard while a meld is incomplete",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {1, 2, 3, 4, 5, 6, 7, 8});
                                   // 8 + 2 is ten again, so the count is met and only the two-card
                                   // meld stands in the way.
                                   t.Meld(t.dealer.PlayerMeld1, {15, 25});
                               },
                               1, &Dealer::Center, false},
                      DropCase{"no discard while a card is on offer",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {1, 2, 3, 4, 5, 6, 7});
                                   t.Meld(t.dealer.PlayerMeld1, {15, 25, 35});
                                   // Ten cards and a complete meld would allow the discard, as two
                                   // cases up; the face-up 38 prevents it.
                                   TopOfStockUp(t, 38);
                               },
                               1, &Dealer::Center, false},
                      DropCase{"the centre card does not go back to a hand",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {1, 2});
                                   // The hand has plenty of room with two cards, so the refusal is
                                   // not about its size.
                                   t.Put(t.dealer.Center, {17});
                               },
                               17, &Dealer::PlayerHand, false},
                      DropCase{"a forced card is refused when the other side is at its limit",
                               [](T& t) {
                                   PlayersTurnWithHand(t, {1});
                                   t.SetState(GameState::EnemysTurn);
                                   // With the three meld cards below, the other side holds 7 + 3 =
                                   // 10, and a forced card would be its eleventh.
                                   t.Put(t.dealer.EnemyHand, {11, 12, 13, 14, 15, 16, 17});
                                   t.Meld(t.dealer.EnemyMeld1, {21, 22, 23});
                                   t.SetState(GameState::PlayersTurn);
                                   // 24 continues 21-22-23, so the meld itself would take it and
                                   // only the count refuses.
                                   TopOfStockUp(t, 24);
                               },
                               24, &Dealer::EnemyMeld1, false},
                      DropCase{"a card forced from the hand needs a card taken",
                               [](T& t) {
                                   // 24 fits the meld below, but the hand has nine cards, the
                                   // number held before one is taken.
                                   PlayersTurnWithHand(t, {1, 2, 3, 4, 5, 6, 7, 8, 24});
                                   t.SetState(GameState::EnemysTurn);
                                   t.Meld(t.dealer.EnemyMeld1, {21, 22, 23});
                                   t.SetState(GameState::PlayersTurn);
                               },
                               24, &Dealer::EnemyMeld1, false},
                      DropCase{"the second swap card from the same hand",
                               [](T& t) {
                                   t.SetState(GameState::Swapping);
                                   t.Put(t.dealer.PlayerHand, {1, 2});
                                   // Needed here although the test brings the target on line as
                                   // well: that happens after the setup, too late for the drag in
                                   // the next line.
                                   t.dealer.Swap->OnLine();
                                   t.Drag(t.C(1), t.dealer.Swap);
                               },
                               2, &Dealer::Swap, false},
                      DropCase{"a swap card from the other hand",
                               [](T& t) {
                                   t.SetState(GameState::Swapping);
                                   t.Put(t.dealer.PlayerHand, {1, 2});
                                   t.Put(t.dealer.EnemyHand, {11});
                                   t.dealer.Swap->OnLine();
                                   // The swap already holds the player's card; 11 is welcome
                                   // because it comes from the other hand, unlike the 2 in the
                                   // case above.
                                   t.Drag(t.C(1), t.dealer.Swap);
                               },
                               11, &Dealer::Swap, true},
                      DropCase{"nothing goes to the swap once it is done",
                               [](T& t) {
                                   // The test still brings the swap on line, so the phase is what
                                   // refuses the card.
                                   t.SetState(GameState::SwappingDone);
                                   t.Put(t.dealer.PlayerHand, {1, 2});
                               },
                               1, &Dealer::Swap, false},
                      DropCase{"a full place refuses a card",
                               [](T& t) {
                                   t.SetState(GameState::Swapping);
                                   t.Put(t.dealer.EnemyHand, {11});
                                   // The limit is lowered to two and reached at once, so the hand
                                   // is full without laying out a long one.
                                   t.dealer.PlayerHand->MaxNumberOfCards = 2;
                                   t.Put(t.dealer.PlayerHand, {1, 2});
                                   t.dealer.Swap->OnLine();
                                   // Moves 11 to the swap first, so the refused card has to end up
                                   // there again and not in the hand it started from.
                                   t.Drag(t.C(11), t.dealer.Swap);
                               },
                               11, &Dealer::PlayerHand, false},
                      DropCase{"a card released over its own full hand is re-ordered",
                               [](T& t) {
                                   // The card moved is one of the two that fill the hand, so it
                                   // must not be counted as an extra one.
                                   t.dealer.PlayerHand->MaxNumberOfCards = 2;
                                   PlayersTurnWithHand(t, {1, 2});
                               },
                               1, &Dealer::PlayerHand, true}),
    [](const ::testing::TestParamInfo<DropCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the sentences
        // above cannot be used.
        return "case" + std::to_string(info.index);
    });
