// From the play scene's opening to the first turn: the shuffle, the deal of 8 or 9 cards to
// each hand, the swap in which each side's card lands in the other hand, and the first
// stock card turned up.
#include <algorithm>

#include "phases_fixture.h"
#include "playscreen/swap_hint.h"
#include "table/card.h"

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

// The swap arrows show where each side's card goes; a card laid there first is never drawn
// over, and the other side's arrow still shows beside it.
struct Box {
    float x0, x1, y0, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box BoxOf(const platform::Node& node, float width, float height) {
    const platform::Vec3 at = node.WorldPosition(), scale = node.LossyScale();
    const float w = std::abs(scale.x) * width / 2, h = std::abs(scale.y) * height / 2;
    return {at.x - w, at.x + w, at.y - h, at.y + h};
}

class SwapArrowsTest : public PhasesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SwapArrowsTest, ACardLaidFirstIsNeverCoveredAndTheOtherArrowStillShows) {
    const bool playerFirst = GetParam();
    PlayToSwap();
    Card& laid = *(playerFirst ? dealer.PlayerHand : dealer.EnemyHand)->CardsList.front();
    Drag(laid, dealer.Swap, 0.6f);
    ASSERT_EQ(laid.parentSlot.get(), dealer.Swap);
    SwapHint& hint = game.swapHint();
    platform::Node& own = playerFirst ? hint.ArrowUp() : hint.ArrowDown();
    platform::Node& other = playerFirst ? hint.ArrowDown() : hint.ArrowUp();
    // Two whole rounds of the arrows' 1.5 s move.
    for (int frame = 0; frame < 180; ++frame) {
        Run(1 / 60.f);
        const Box card = BoxOf(laid.node(), Card::kWidth, Card::kHeight);
        for (platform::Node* arrow : {&own, &other}) {
            if (!arrow->sprite->visible) continue;
            const Box box = BoxOf(*arrow, arrow->sprite->size.x, arrow->sprite->size.y);
            if (!box.Overlaps(card)) continue;
            // Nearer the viewer is a smaller z: an overlapping arrow lies behind the card.
            ASSERT_GT(arrow->WorldPosition().z, laid.node().WorldPosition().z)
                << arrow->name() << " drawn over the card at frame " << frame;
        }
    }
    // The waiting side's arrow moves straight up or down beside the laid card, never under it.
    ASSERT_TRUE(other.sprite->visible);
    const Box arrow = BoxOf(other, other.sprite->size.x, other.sprite->size.y);
    const Box card = BoxOf(laid.node(), Card::kWidth, Card::kHeight);
    EXPECT_TRUE(arrow.x1 <= card.x0 || card.x1 <= arrow.x0)
        << other.name() << " hidden under the laid card";
}

INSTANTIATE_TEST_SUITE_P(EitherSideFirst, SwapArrowsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Player" : "Opponent"; });

}  // namespace
