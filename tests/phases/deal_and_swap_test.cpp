// From the play scene's opening to the first turn: the shuffle, the deal of 8 or 9 cards to
// each hand, the swap in which each side's card lands in the other hand, and the first
// stock card turned up.
#include <algorithm>

#include "phases_fixture.h"

namespace {

struct DealCase {
    bool eightCards;
    int handSize;
    int leftInStock;
};

class DealTest : public PhasesTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealTest, EachHandGetsItsSizeAndTheRestStaysInTheStock) {
    const DealCase c = GetParam();
    PlayToSwap(c.eightCards);
    EXPECT_EQ(dealer.PlayerHand->Count(), c.handSize);
    EXPECT_EQ(dealer.EnemyHand->Count(), c.handSize);
    EXPECT_EQ(dealer.PlayerHand->MaxNumberOfCards, c.handSize);
    EXPECT_EQ(dealer.EnemyHand->MaxNumberOfCards, c.handSize);
    EXPECT_EQ(dealer.Pile->Count(), c.leftInStock);
    EXPECT_TRUE(dealer.DealIsDone);
    // Both hands face up (the opponent's too, as nobody plays it for this device), every
    // hand card may be picked up, and only the swap place takes drops.
    EXPECT_EQ(dealer.PlayerHand->node().localEuler.y, 0);
    EXPECT_EQ(dealer.EnemyHand->node().localEuler.y, 0);
    for (CardSlot* hand : {dealer.PlayerHand, dealer.EnemyHand}) {
        for (Card* card : hand->CardsList) EXPECT_EQ(card->State(), CardState::Enable);
    }
    EXPECT_TRUE(dealer.Swap->acceptDrops);
    EXPECT_FALSE(dealer.Center->acceptDrops);
    EXPECT_FALSE(dealer.PlayerMeld1->acceptDrops);
    Shot(c.eightCards ? "deal8" : "deal9");
}

INSTANTIATE_TEST_SUITE_P(HandSizes, DealTest,
                         ::testing::Values(DealCase{true, 8, 24}, DealCase{false, 9, 22}));

TEST_F(PhasesTest, ThePlayerIsServedTheFirstCardOffTheStockAndEveryOtherOneAfter) {
    game.settings().SetDeal8Cards(false);
    game.scenes().LoadScene(GameScene::_08_Playing_);
    ASSERT_TRUE(RunUntilState(GameState::Dealing));
    // The stock from its top down, as it stands when the deal starts.
    std::vector<Card*> stock = dealer.Pile->SortCardsInZ();
    std::reverse(stock.begin(), stock.end());
    ASSERT_EQ(stock.size(), 40u);
    ASSERT_TRUE(RunUntilState(GameState::Swapping));
    for (int i = 0; i < 18; ++i) {
        CardSlot* expected = i % 2 == 0 ? dealer.PlayerHand : dealer.EnemyHand;
        EXPECT_EQ(stock[size_t(i)]->parentSlot.get(), expected) << "card " << i;
    }
}

TEST_F(PhasesTest, TheHandsTurnUpTwoAndAHalfSecondsAfterTheDealStarts) {
    game.scenes().LoadScene(GameScene::_08_Playing_);
    ASSERT_TRUE(RunUntilState(GameState::Dealing));
    Run(2.4f);
    EXPECT_EQ(dealer.PlayerHand->node().localEuler.y, 180);
    EXPECT_EQ(dealer.PlayerHand->Count(), 9);
    Run(0.2f);
    EXPECT_EQ(dealer.PlayerHand->node().localEuler.y, 0);
    // The swap opens four seconds after the deal started.
    EXPECT_EQ(State(), GameState::Dealing);
    ASSERT_TRUE(RunUntilState(GameState::Swapping, 1.5f));
}

TEST_F(PhasesTest, TheQuickShuffleStillDealsFromAWholeStock) {
    dealer.SHUFFLE_NO_DELAY = true;
    PlayToSwap();
    EXPECT_EQ(dealer.PlayerHand->Count(), 9);
    EXPECT_EQ(dealer.EnemyHand->Count(), 9);
    EXPECT_EQ(dealer.Pile->Count(), 22);
}

TEST_F(PhasesTest, TheCustomDealGivesTheTwoFixedHands) {
    dealer.DEAL_CUSTOM_CARDS = true;
    PlayToSwap();
    std::vector<int> enemy, player;
    for (Card* card : dealer.EnemyHand->CardsList) enemy.push_back(card->CardID);
    for (Card* card : dealer.PlayerHand->CardsList) player.push_back(card->CardID);
    EXPECT_EQ(enemy, (std::vector<int>{5, 6, 7, 15, 16, 17, 25}));
    EXPECT_EQ(player, (std::vector<int>{11, 12, 32, 33, 35, 38, 29}));
}

TEST_F(PhasesTest, TheTwoSwapCardsLandEachInTheOtherHand) {
    PlayToSwap();
    Card& fromPlayer = *dealer.PlayerHand->CardsList.front();
    Card& fromEnemy = *dealer.EnemyHand->CardsList.front();
    Drag(fromPlayer, dealer.Swap);
    EXPECT_EQ(fromPlayer.parentSlot.get(), dealer.Swap);
    // A second card from the same hand is refused and flies home.
    Card& second = *dealer.PlayerHand->CardsList.front();
    Drag(second, dealer.Swap);
    EXPECT_EQ(second.parentSlot.get(), dealer.PlayerHand);
    // Nothing changes hands while only one card lies there.
    Run(3);
    EXPECT_EQ(State(), GameState::Swapping);
    Drag(fromEnemy, dealer.Swap, 0.1f);
    Shot("swap");
    ASSERT_TRUE(RunUntilState(GameState::SwappingDone, 5));
    Run(2);
    EXPECT_EQ(fromPlayer.parentSlot.get(), dealer.EnemyHand);
    EXPECT_EQ(fromEnemy.parentSlot.get(), dealer.PlayerHand);
    EXPECT_EQ(dealer.PlayerHand->Count(), 9);
    EXPECT_EQ(dealer.EnemyHand->Count(), 9);
    EXPECT_FALSE(dealer.Swap->acceptDrops);
}

TEST_F(PhasesTest, TheFirstStockCardTurnedUpStartsTheFirstTurn) {
    PlayToSwap();
    SwapFirstCards();
    Card* top = dealer.Pile->TopCard();
    dealer.FlipTopPileCard();
    // The coin is tossed at once and the first turn's entry has run.
    EXPECT_TRUE(IsDuringATurn(State())) << Name(State());
    EXPECT_TRUE(dealer.TopPileCardAnimationRunningNotToFaceUp);
    Run(1);
    EXPECT_FALSE(dealer.TopPileCardAnimationRunningNotToFaceUp);
    EXPECT_EQ(top->Facing, CardFacing::Up);
    EXPECT_EQ(top->State(), CardState::Enable);
    EXPECT_NEAR(top->node().WorldPosition().x, dealer.Pile->node().WorldPosition().x + 0.8f, 1e-3);
    EXPECT_TRUE(dealer.Center->acceptDrops);
    Run(1);
    EXPECT_TRUE(dealer.PlayerMeld1->acceptDrops);
    EXPECT_TRUE(dealer.EnemyMeld1->acceptDrops);
    Shot("first_turn");
}

}  // namespace
