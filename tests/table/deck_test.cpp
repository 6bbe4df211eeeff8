// The deck: identities per style, the style switch, neighbour queries, shuffles being
// permutations, the shared online stock order, and whole-deck states.
#include <algorithm>
#include <numeric>
#include <set>

#include "settings/game_settings.h"
#include "table/room.h"
#include "table_fixture.h"

namespace {

// The order is kept, so tests can compare sequences as well as contents.
std::vector<int> Ids(const std::vector<Card*>& cards) {
    std::vector<int> ids;
    for (const Card* c : cards) ids.push_back(c->CardID);
    return ids;
}

// Forty distinct ids with lowest 1 and highest 40 must be every id from 1 to 40; a duplicate would
// leave the set with 39. The size checks come first, so the ends of an empty set are never read.
bool IsPermutationOfDeck(const std::vector<Card*>& cards) {
    std::set<int> ids;
    for (const Card* c : cards) ids.insert(c->CardID);
    return cards.size() == 40 && ids.size() == 40 && *ids.begin() == 1 && *ids.rbegin() == 40;
}

}  // namespace

using DeckTest = TableTest;

// The list runs from high ids to low, so index i holds id 40 - i. Each suit owns a block of ten
// ids with rank counting up inside it: index 0 is the 10 of Bastos with id 40, index 30 the 10 of
// Oros with id 10.
TEST_F(DeckTest, SpanishIdentitiesFollowTheSuitOrder) {
    ASSERT_EQ(deck.CardsList.size(), 40u);
    for (int i = 0; i < 10; ++i) {
        const Card& bastos = *deck.CardsList[i];
        EXPECT_EQ(bastos.Suit, "Bastos");
        EXPECT_EQ(bastos.Rank, 10 - i);
        EXPECT_EQ(bastos.CardID, 40 - i);
        const Card& oros = *deck.CardsList[30 + i];
        EXPECT_EQ(oros.Suit, "Oros");
        EXPECT_EQ(oros.Rank, 10 - i);
        EXPECT_EQ(oros.CardID, 10 - i);
    }
    const Card& sevenOfOros = C(7);
    // The node name uses the bare rank, but the picture path pads it to two digits.
    EXPECT_EQ(sevenOfOros.node().name(), "Oros-7");
    EXPECT_EQ(sevenOfOros.node().sprite->picture, "CardSprites/SpanishDeck/Oros07");
    EXPECT_EQ(C(21).Suit, "Espadas");
    EXPECT_EQ(C(11).Suit, "Copas");
}

// The switch is checked on both sides of its 0.5 s delay, at 0.25 s and 0.55 s. Ids must survive
// it because cards are looked up by id, whatever the style.
TEST_F(DeckTest, StyleSwitchKeepsIdsAndRanksAndShakesAfterTheDelay) {
    game.settings().SetSelectedDeckStyle(DeckStyle::EnglishDeck);
    deck.ChangeDeckStyleBaseOnSettings(0.5f, true);
    Run(0.25f);
    EXPECT_EQ(C(7).Suit, "Oros");  // not yet
    Run(0.3f);
    // The English suits take over the same blocks of ten, so id 37 is rank 37 - 31 + 1 = 7 of
    // Diamonds.
    const std::pair<int, const char*> suits[] = {
        {1, "Spades"}, {11, "Hearts"}, {21, "Clubs"}, {31, "Diamonds"}};
    for (auto [first, suit] : suits) {
        for (int id = first; id < first + 10; ++id) {
            EXPECT_EQ(C(id).Suit, suit);
            EXPECT_EQ(C(id).Rank, id - first + 1);
        }
    }
    EXPECT_EQ(C(10).node().sprite->picture, "CardSprites/EnglishDeck/Spades10");
    EXPECT_EQ(C(37).node().name(), "Diamonds-7");
    EXPECT_TRUE(engine.tweens.IsTweening(C(37).node()));  // the shake
}

// This small deck numbers its cards 4 down to 1 without gaps, so the rule of ten ids per suit does
// not hold for it: id 4 is the ace of Bastos, which is 31 in a full deck.
TEST_F(DeckTest, OnlyOnesBuildsTheFourAces) {
    Deck ones(game, DeckConfig{.ONLY_ONES = true});
    ASSERT_EQ(ones.CardsList.size(), 4u);
    EXPECT_EQ(Ids(ones.CardsList), (std::vector<int>{4, 3, 2, 1}));
    for (const Card* c : ones.CardsList) EXPECT_EQ(c->Rank, 1);
    EXPECT_EQ(ones.CardsList[0]->Suit, "Bastos");
}

// Valid ids are 1 to 40. Anything just outside gives null, so a caller with an unchecked id has to
// test the result.
TEST_F(DeckTest, LookUpById) {
    EXPECT_EQ(deck.GetCardWithID(41), nullptr);
    EXPECT_EQ(deck.GetCardWithID(0), nullptr);
    EXPECT_EQ(deck.GetCardWithID(40)->Suit, "Bastos");
}

// The result order is part of the contract: equal ranks from the highest id down, then the suit
// neighbour above before the one below. Neighbours stop at the suit's edge although ids run on, so
// 10 gives only 9 and not 11.
TEST_F(DeckTest, NeighbourQueries) {
    struct Case {
        const char* what;
        std::vector<Card*> got;
        std::vector<int> expected;
    };
    // The queries for one or two cards away return whichever side exists, as 2 gives only 4. The
    // up, around and down queries are all or nothing: 9 has a 10 above it but no second card, so
    // it gives none, and 1 and 2 fail likewise around and down.
    const Case cases[] = {
        {"ace of Oros, NA", deck.getMeldingCardsForCard(C(1), MeldBy::NA), {31, 21, 11, 2}},
        {"5 Copas, Rank", deck.getMeldingCardsForCard(C(15), MeldBy::Rank), {35, 25, 5}},
        {"5 Copas, Suit", deck.getMeldingCardsForCard(C(15), MeldBy::Suit), {16, 14}},
        {"10 Oros, Suit", deck.getMeldingCardsForCard(C(10), MeldBy::Suit), {9}},
        {"1 Copas, Suit", deck.getMeldingCardsForCard(C(11), MeldBy::Suit), {12}},
        {"5, one away", deck.getOneCardAwayMeldingCardsForCard(C(5)), {7, 3}},
        {"2, one away", deck.getOneCardAwayMeldingCardsForCard(C(2)), {4}},
        {"5, two away", deck.getTwoCardsAwayMeldingCardsForCard(C(5)), {8, 2}},
        {"8, two away", deck.getTwoCardsAwayMeldingCardsForCard(C(8)), {5}},
        {"9, two up", deck.getSameSuitTwoCardsUpForCard(C(9)), {}},
        {"8, two up", deck.getSameSuitTwoCardsUpForCard(C(8)), {9, 10}},
        {"1, around", deck.getSameSuitTwoCardsAroundForCard(C(1)), {}},
        {"5, around", deck.getSameSuitTwoCardsAroundForCard(C(5)), {4, 6}},
        {"2, two down", deck.getSameSuitTwoCardsDownForCard(C(2)), {}},
        {"13, two down", deck.getSameSuitTwoCardsDownForCard(C(13)), {12, 11}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ids(c.got), c.expected) << c.what;
}

// Rank 0 stands for the tens here, and no other rank may move.
TEST_F(DeckTest, ShakeWithRankZeroShakesTheTens) {
    deck.ShakeCardsWithRank(0);
    for (const Card* c : deck.CardsList) {
        EXPECT_EQ(engine.tweens.IsTweening(c->node()), c->Rank == 10) << c->CardID;
    }
}

TEST_F(DeckTest, ShuffleArrayIsAPermutationAndKeepsTinyArrays) {
    std::vector<int32_t> none;
    EXPECT_TRUE(deck.ShuffleArray(none).empty());
    std::vector<int32_t> one{7};
    // The array is shuffled in place and also returned; the later call on the forty values ignores
    // the result and reads the array itself.
    EXPECT_EQ(deck.ShuffleArray(one), std::vector<int32_t>{7});

    std::vector<int32_t> values(40);
    std::iota(values.begin(), values.end(), 0);
    std::vector<int32_t> shuffled = values;
    deck.ShuffleArray(shuffled);
    // A fair shuffle could return the starting order, but for forty values the chance is 1 in 40
    // factorial.
    EXPECT_NE(shuffled, values);
    std::vector<int32_t> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, values);
    EXPECT_TRUE(IsPermutationOfDeck(deck.ShuffledCardsList()));
}

// Every call builds a fresh game, so the random generator starts from the same point; a second
// shuffle in one game would continue the sequence. Ids are compared, not card pointers, because
// the cards die with their game.
TEST(DeckReplay, TheSameSeedShufflesTheSameWay) {
    auto shuffledIds = [] {
        support::HeadlessGame h;
        return Ids(h.deck.ShuffledCardsList());
    };
    EXPECT_EQ(shuffledIds(), shuffledIds());
}

TEST_F(DeckTest, TheJumpingShuffleFillsTheStockAndFreesTheDeck) {
    deck.ShuffleJumping(0, dealer.ShuffleProReadyPile, dealer.Pile);
    EXPECT_TRUE(deck.deckIsBusy);
    Run(4.0f);  // the face-down pause is at least 0.4 s, so the end is past 4.55 s
    EXPECT_TRUE(deck.deckIsBusy);
    // The end has to fall between the checks at 4 s and 5 s. The cards must then lie face down and
    // disabled, ready for a deal.
    Run(1.0f);
    EXPECT_FALSE(deck.deckIsBusy);
    EXPECT_TRUE(IsPermutationOfDeck(dealer.Pile->CardsList));
    EXPECT_EQ(Played("CardPile"), 1);
    EXPECT_EQ(Played("DeckDrop2"), 1);
    for (const Card* c : deck.CardsList) {
        EXPECT_EQ(c->Facing, CardFacing::Down);
        EXPECT_EQ(c->State(), CardState::Disabled);
    }
}

// The left hand is already empty at 3.9 s while the deck is still busy, so an empty hand does not
// mean the shuffle is over. The ready pile must come out with its slot type intact.
TEST_F(DeckTest, TheTwoHandShuffleFillsTheStockAndFreesTheDeck) {
    deck.ShufflePro(0, dealer.ShuffleProLeftHand, dealer.ShuffleProRightHand,
                    dealer.ShuffleProReadyPile, dealer.Pile);
    Run(3.9f);
    EXPECT_TRUE(deck.deckIsBusy);
    EXPECT_EQ(dealer.ShuffleProLeftHand->Count(), 0);  // merged back
    Run(1.0f);
    EXPECT_FALSE(deck.deckIsBusy);
    EXPECT_TRUE(IsPermutationOfDeck(dealer.Pile->CardsList));
    EXPECT_EQ(dealer.ShuffleProReadyPile->SlotType, CardSlotType::Ready);
    EXPECT_EQ(Played("DeckSpread"), 1);
    EXPECT_EQ(Played("DeckCollection"), 1);
}

// On the real clock's 1/60 s frames a stack still takes one card every 0.025 s: the 40th card
// joins 0.975 s after the first, not after 39 rounded-up pairs of frames.
TEST_F(DeckTest, StackingKeepsToTheClockBetweenFrames) {
    deck.StackDeck(dealer.Pile, 0, false);
    // Forty cards have 39 gaps, and 39 × 0.025 s is 0.975 s. Rounding each gap up to two frames
    // would take 39 × 2 / 60 = 1.3 s, far outside the one-frame tolerance. The 3 s cap ends the
    // loop if stacking stalls.
    const double start = engine.clock.Now();
    while (dealer.Pile->Count() < 40 && engine.clock.Now() - start < 3) engine.Step(1 / 60.f);
    EXPECT_NEAR(engine.clock.Now() - start, 0.975, 1 / 60.0);
}

// The quick shuffle shows nothing, but the deck is busy, so no deal starts, until its last card
// has landed on the stock, and no longer.
TEST_F(DeckTest, TheQuickShuffleIsBusyUntilItsLastCardHasLanded) {
    deck.ShufflePile(dealer.Pile);
    // A card joins the stock's list before its flight ends, so the count alone is not enough; no
    // card may still be tweening.
    auto landed = [&] {
        return dealer.Pile->Count() == 40 &&
               std::none_of(deck.CardsList.begin(), deck.CardsList.end(),
                            [&](Card* c) { return engine.tweens.IsTweening(c->node()); });
    };
    // A negative time means not landed yet; the first frame that meets the condition is kept.
    double landedAt = -1;
    const double start = engine.clock.Now();
    while (deck.deckIsBusy && engine.clock.Now() - start < 5) {
        engine.Step(1 / 60.f);
        if (landedAt < 0 && landed()) landedAt = engine.clock.Now();
    }
    ASSERT_FALSE(deck.deckIsBusy);
    ASSERT_TRUE(landed()) << "busy ended before the stock was built";
    // Two frames of slack allow for the deck noticing the landing on a later step.
    EXPECT_LE(engine.clock.Now() - landedAt, 2 / 60.0);
    EXPECT_TRUE(IsPermutationOfDeck(dealer.Pile->CardsList));
}

// The shared order counts from 0 and ids from 1, so value 39 becomes card 40 and value 0 card 1.
TEST_F(DeckTest, OnlineStockFollowsTheSharedOrder) {
    FakeOnline online;
    online.order.resize(40);
    std::iota(online.order.begin(), online.order.end(), 0);
    std::reverse(online.order.begin(), online.order.end());
    // Without this swap the order would match the deck's own list, 40 down to 1, and the test
    // could not tell which one was used.
    std::swap(online.order[1], online.order[39]);  // 39, 0, 37, ...
    gm.gameLocation = GameLocation::OnLine;
    gm.onlineLink = &online;

    deck.MoveDeck(dealer.Pile, 0);
    ASSERT_EQ(dealer.Pile->Count(), 40);
    EXPECT_EQ(dealer.Pile->CardsList[0]->CardID, 40);
    EXPECT_EQ(dealer.Pile->CardsList[1]->CardID, 1);
    EXPECT_TRUE(engine.log.Contains(
        "TARABEL515-ONLINE: Deck is using Shuffled Card on Online Room : 39,0,37"));
    // The link points to a local object, so it is cleared before that object goes out of scope.
    gm.onlineLink = nullptr;
}

// An empty order means it has not arrived. Six seconds outlast the jumping shuffle, yet the stock
// stays empty and the deck busy; once the order is there, the stock fills within 0.1 s and the
// deck is freed.
TEST_F(DeckTest, OnlineStockWaitsForTheSharedOrderKeepingTheDeckBusy) {
    FakeOnline online;
    gm.gameLocation = GameLocation::OnLine;
    gm.onlineLink = &online;
    deck.ShuffleJumping(0, dealer.ShuffleProReadyPile, dealer.Pile);
    Run(6);
    EXPECT_EQ(dealer.Pile->Count(), 0);
    EXPECT_TRUE(deck.deckIsBusy);  // no deal may start with another order

    online.order.resize(40);
    std::iota(online.order.begin(), online.order.end(), 0);
    Run(0.1f);
    ASSERT_EQ(dealer.Pile->Count(), 40);
    EXPECT_EQ(dealer.Pile->CardsList[0]->CardID, 1);
    EXPECT_FALSE(deck.deckIsBusy);
    gm.onlineLink = nullptr;
}

// Flying hands all forty cards to the physics and turns on the room's gravity, which has to be
// switched off separately.
TEST_F(DeckTest, FlyingDeckSetsEveryCardFree) {
    deck.FlyingDeck();
    EXPECT_EQ(deck.DeckState, CardState::Flying);
    EXPECT_TRUE(game.room().GravityEnable);
    EXPECT_EQ(engine.physics.DynamicBodyCount(), 40);
    EXPECT_EQ(Played("PopLevel3"), 1);
    game.room().DisableGravity();
    EXPECT_FALSE(game.room().GravityEnable);
}

TEST_F(DeckTest, FreezeLeavesOnlyTheHeldCardTouchable) {
    // All cards are enabled first, so the colliders found off afterwards are the work of the
    // freeze.
    deck.EnableDeck();
    deck.FreezeDeckButThisCard(C(5));
    EXPECT_TRUE(deck.deckIsBusy);
    for (const Card* c : deck.CardsList) EXPECT_EQ(c->BoxColliderEnabled(), c->CardID == 5);
    deck.RestoreDeck();  // Idle: the deck just goes quiet
    EXPECT_FALSE(deck.deckIsBusy);
    EXPECT_EQ(deck.DeckState, CardState::Disabled);
}

// Depths are dealt out again in steps of 0.5 from 0 towards the viewer, down to -19.5 for the
// fortieth card. The order is taken before and after, because a changed order would make cards
// jump over one another.
TEST_F(DeckTest, FreeCardsCloseUpInDepthKeepingTheirOrder) {
    deck.FlyingDeck();
    Run(0.1f);
    const std::vector<Card*> before = deck.SortCardsInZ();
    deck.ReArangeCardInZ();
    const std::vector<Card*> after = deck.SortCardsInZ();
    EXPECT_EQ(before, after);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i]->node().WorldPosition().z, -0.5f * float(i));
    }
}
