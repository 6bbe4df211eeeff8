// The stock counter, the stock button and the sort action. Card ids: Oros 1-10, Copas 11-20,
// Espadas 21-30, Bastos 31-40.
#include <algorithm>
#include <cmath>
#include <string>

#include "results_fixture.h"
#include "table/room.h"

namespace {

struct CountCase {
    int left;
    const char* text;
    bool capsule;
    float capsuleX;  // local, relative to the counter
};

class CounterTest : public ResultsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CounterTest, TheNumberAndItsCapsule) {
    const CountCase c = GetParam();
    PlayToFirstTurn();
    Run(1);
    ASSERT_TRUE(counter.showing);
    EXPECT_FLOAT_EQ(counter.node().localPosition.x, counter.ShowX);
    // Cards leave the stock during a turn, as they are turned up and thrown away.
    while (dealer.Pile->Count() > c.left) dealer.Trash->AddCard(dealer.Pile->TopCard());
    Run(0.6f);
    EXPECT_EQ(counter.Text(), c.text);
    EXPECT_EQ(counter.Capsule->sprite->visible, c.capsule);
    EXPECT_NEAR(counter.Capsule->localPosition.x, c.capsuleX, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Left, CounterTest,
                         ::testing::Values(CountCase{10, "10", true, 0},
                                           CountCase{9, "9", true, PileCounter::kOneDigitShift},
                                           CountCase{0, "", false, PileCounter::kOneDigitShift}),
                         [](const auto& info) { return std::to_string(info.param.left); });

// A stock card undone when nine were left brings ten back: the capsule slides back under two
// digits.
TEST_F(ResultsTest, TheCapsuleComesBackUnderTwoDigits) {
    PlayToFirstTurn();
    Run(1);
    while (dealer.Pile->Count() > 9) dealer.Trash->AddCard(dealer.Pile->TopCard());
    Run(0.6f);
    ASSERT_NEAR(counter.Capsule->localPosition.x, PileCounter::kOneDigitShift, 1e-4);
    dealer.Pile->AddCard(dealer.Trash->TopCard());
    counter.UpdateCounter();
    Run(0.6f);
    EXPECT_EQ(counter.Text(), "10");
    EXPECT_NEAR(counter.Capsule->localPosition.x, 0, 1e-4);
}

TEST_F(ResultsTest, TheCounterIsInUseFromTheFirstTurnToTheEndOfTheGame) {
    PlayToSwap();
    EXPECT_FALSE(counter.showing);
    EXPECT_EQ(counter.Text(), "");
    SwapFirstCards();
    dealer.FlipTopPileCard();
    Run(0.6f);
    ASSERT_TRUE(counter.showing);
    EXPECT_EQ(counter.Text(), std::to_string(dealer.Pile->Count()));
    EXPECT_TRUE(counter.Capsule->sprite->visible);
    // A lost game reveals the rest of the stock, which puts the counter away.
    gm.SetGameState(GameState::EnemyWins);
    Run(5);
    EXPECT_FALSE(counter.showing);
    EXPECT_EQ(counter.Text(), "");
    EXPECT_FLOAT_EQ(counter.node().localPosition.x, counter.HideX);
}

struct ScreenCase {
    const char* name;
    Screen screen;
    float stockX;
};

class StockPlacesTest : public ::testing::TestWithParam<ScreenCase> {};

// A whole game on a screen of the case's size.
struct OnScreen : ResultsTest {
    using ResultsTest::ResultsTest;
    void TestBody() override {}
};

TEST_P(StockPlacesTest, TheCounterAndTheButtonFollowTheStock) {
    const ScreenCase c = GetParam();
    OnScreen t(c.screen);
    t.game.scenes().LoadScene(GameScene::_08_Playing_);
    EXPECT_FLOAT_EQ(t.stockButton.node().WorldPosition().x, c.stockX);
    EXPECT_FLOAT_EQ(t.dealer.Pile->node().WorldPosition().x, c.stockX);
    EXPECT_FALSE(t.stockButton.node().sprite->visible);
    EXPECT_GT(t.counter.HideX, t.counter.ShowX) << "it slides out to the left";
}

// The extent of a drawn picture in x: its centre and half its width, turned as it is drawn.
struct Span {
    float left, right;
};
Span CardSpan(const Card& card) {
    const platform::Vec3 at = card.node().WorldPosition();
    const float scale = std::abs(card.node().LossyScale().x);
    const float tilt = std::abs(card.node().WorldEuler().z) * 3.14159265f / 180;
    const float half = (Card::kWidth * std::cos(tilt) + Card::kHeight * std::sin(tilt)) * scale / 2;
    return {at.x - half, at.x + half};
}

// The pill, under two digits and under one, stands on the screen and clear of the card turned
// up beside the stock, whose rank it used to hide.
TEST_P(StockPlacesTest, ThePillLeavesTheTurnedUpCardClear) {
    const ScreenCase c = GetParam();
    OnScreen t(c.screen);
    t.PlayToFirstTurn();
    const Card* up = t.dealer.Pile->TopCard();
    ASSERT_NE(up, nullptr);
    ASSERT_EQ(up->Facing, CardFacing::Up);
    const float W = t.game.room().WorldScreenWidth;
    for (int left : {20, 9}) {
        // Cards go from under the stock; the turned-up card stays on top.
        while (t.dealer.Pile->Count() > left) t.dealer.Trash->AddCard(t.dealer.Pile->BottomCard());
        t.counter.UpdateCounter();
        t.Run(1);
        ASSERT_EQ(t.dealer.Pile->TopCard(), up);
        ASSERT_TRUE(t.counter.Capsule->sprite->visible);
        const float x = t.counter.Capsule->WorldPosition().x;
        const float half = t.counter.Capsule->sprite->size.x / 2;
        EXPECT_LT(x + half, CardSpan(*up).left) << left << " left: the pill covers the card";
        EXPECT_GT(x - half, -W) << left << " left: the pill leaves the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StockPlacesTest,
                         ::testing::Values(ScreenCase{"Phone", {1280, 720}, -6.9f},
                                           ScreenCase{"Large", {1920, 1080}, -6.9f},
                                           ScreenCase{"TabletEightWide", {1280, 800}, -5.25f},
                                           ScreenCase{"Tablet", {1024, 768}, -4.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's turn with the stock's top card face down and the stock button enabled.
class StockButtonTest : public ResultsTest {
  public:
    void SetUp() override {
        PlayToFirstTurn();
        if (State() == GameState::EnemysTurn) {
            Drag(*dealer.Pile->TopCard(), dealer.Center);
        } else {
            Drag(*dealer.Pile->TopCard(), dealer.Center);
            dealer.FlipTopPileCard();
            Run(1);
            Drag(*dealer.Pile->TopCard(), dealer.Center);
        }
        ASSERT_EQ(State(), GameState::PlayersTurn);
        Run(1);
        ASSERT_TRUE(stockButton.ButtonEnabled());
        ASSERT_EQ(dealer.Pile->TopCard()->Facing, CardFacing::Down);
    }
};

TEST_F(StockButtonTest, APressWhileTheDeckIsBusyDoesNothing) {
    Card& top = *dealer.Pile->TopCard();
    Card& held = *dealer.PlayerHand->CardsList.front();
    held.OnCardPickup();  // a card held during a turn keeps the deck busy
    Run(0.1f);
    ASSERT_TRUE(deck.deckIsBusy);
    ASSERT_TRUE(Reachable(stockButton.node()));
    Tap(stockButton.node());
    EXPECT_EQ(top.Facing, CardFacing::Down);
    EXPECT_FALSE(dealer.TopcardPileIsFaceUp());
    EXPECT_TRUE(stockButton.ButtonEnabled());

    // Let go over the hand: once the deck has settled, the same press turns the card up.
    held.OnCardDrop();
    ASSERT_TRUE(RunUntil([&] { return !deck.deckIsBusy; }, 3));
    Run(0.5f);
    Tap(stockButton.node(), 1);
    EXPECT_EQ(top.Facing, CardFacing::Up);
    EXPECT_TRUE(dealer.TopcardPileIsFaceUp());
    EXPECT_FALSE(stockButton.ButtonEnabled());
}

// A press the table refuses (the player holds the card it took) leaves the button: once the
// meld is undone the stock turns up as it would have.
TEST_F(StockButtonTest, ARefusedPressLeavesTheButtonForAfterTheUndo) {
    Card& offered = *dealer.Center->TopCard();
    Card& top = *dealer.Pile->TopCard();
    Drag(offered, dealer.PlayerMeld1);
    ASSERT_EQ(offered.parentSlot.get(), dealer.PlayerMeld1);
    ASSERT_TRUE(dealer.side(SideId::Player).AtLimit());
    Tap(stockButton.node());
    EXPECT_EQ(top.Facing, CardFacing::Down);
    EXPECT_TRUE(stockButton.ButtonEnabled());

    Tap(game.undoMeld().button().button(), 1.5f);
    ASSERT_EQ(offered.parentSlot.get(), dealer.Center);
    Tap(stockButton.node(), 1);
    EXPECT_EQ(top.Facing, CardFacing::Up);
    EXPECT_TRUE(dealer.TopcardPileIsFaceUp());
    EXPECT_EQ(offered.parentSlot.get(), dealer.Trash);  // nobody took it
    EXPECT_FALSE(stockButton.ButtonEnabled());
}

TEST_F(StockButtonTest, APressOnAnEmptyStockLeavesTheButton) {
    while (dealer.Pile->Count() > 0) dealer.Trash->AddCard(dealer.Pile->TopCard());
    Run(0.5f);
    Tap(stockButton.node());
    EXPECT_TRUE(stockButton.ButtonEnabled());
}

// A refusal that points at the card being turned up lets it finish turning and pulses it
// after: it never lies showing its back while it counts as face up.
TEST_F(StockButtonTest, ARefusalDuringTheTurnUpLetsTheCardFinishTurning) {
    Card& top = *dealer.Pile->TopCard();
    Card& held = *dealer.PlayerHand->CardsList.front();
    Tap(stockButton.node(), 0);
    // A hand card may not open a meld while a card is on offer: dropped within the turn-up.
    const platform::Rect r = dealer.PlayerMeld1->GetRectangle();
    DragTo(held, r.x + r.width / 2, r.y + r.height / 2, 0);
    ASSERT_EQ(held.parentSlot.get(), dealer.PlayerHand);
    ASSERT_EQ(top.Facing, CardFacing::Up);
    Run(0.3f);  // the turn is over by now
    float biggest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step(1 / 60.f);
        biggest = std::max(biggest, top.node().localScale.x);
    }
    // The face looks at the viewer when the card's local +z points into the table.
    EXPECT_GT(top.node().WorldMatrix().TransformVector({0, 0, 1}).z, 0);
    EXPECT_NEAR(top.node().localScale.x, top.RestScale, 1e-3);
    EXPECT_GT(biggest, 1.1f * top.RestScale);  // the pulse came, after the turn
}

// The player ends a turn without turning up the stock: taking the card on offer and giving
// one. The stock then answers a tap only if the local user plays the opponent's side too.
struct OpponentCase {
    const char* name;
    bool enemyIsAI;
    bool turnsUp;
};

class TapInTheOpponentsTurn : public ResultsTest,
                              public ::testing::WithParamInterface<OpponentCase> {};

TEST_P(TapInTheOpponentsTurn, TurnsUpOnlyForALocalOpponent) {
    const OpponentCase c = GetParam();
    PlayToFirstTurn();
    ClearSide(true);
    ClearSide(false);
    Put(dealer.EnemyHand, {21, 22, 23, 24, 26, 27, 28, 29, 30});
    Put(dealer.PlayerHand, {15, 25, 36, 31, 32, 12, 13, 17, 18});
    Turn(GameState::PlayersTurn);
    ClearOffer();
    RefillStock();
    Put(dealer.Center, {5});
    Turn(GameState::PlayersTurn);
    ASSERT_TRUE(stockButton.ButtonEnabled());
    Card& top = *dealer.Pile->TopCard();
    ASSERT_EQ(top.Facing, CardFacing::Down);

    Drag(C(5), dealer.PlayerMeld1);
    Drag(C(15), dealer.PlayerMeld1);
    Drag(C(25), dealer.PlayerMeld1);
    ASSERT_EQ(dealer.PlayerMeld1->Count(), 3);
    dealer.EnemyIsAI = c.enemyIsAI;
    Drag(C(36), dealer.Center, 0.1f);
    ASSERT_EQ(State(), GameState::EnemysTurn);

    // Early in the opponent's turn, before the computer has done anything, once the table
    // has settled.
    ASSERT_TRUE(RunUntil([&] { return !deck.deckIsBusy; }, 0.8f));
    Tap(stockButton.node(), 0.3f);
    EXPECT_EQ(top.Facing == CardFacing::Up, c.turnsUp);
    EXPECT_EQ(C(36).parentSlot.get(), c.turnsUp ? dealer.Trash : dealer.Center);
}

INSTANTIATE_TEST_SUITE_P(Opponents, TapInTheOpponentsTurn,
                         ::testing::Values(OpponentCase{"Computer", true, false},
                                           OpponentCase{"LocalUser", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SortCase {
    const char* owner;
    bool player;
};

class SortHandTest : public ResultsTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortHandTest, TheOwnerNamesTheHand) {
    const SortCase c = GetParam();
    PlayToSwap();
    CardSlot* sorted = c.player ? dealer.PlayerHand : dealer.EnemyHand;
    CardSlot* other = c.player ? dealer.EnemyHand : dealer.PlayerHand;
    const SortBy before = sorted->currentlySortBy;
    const SortBy otherBefore = other->currentlySortBy;
    game.sortHand().DoSortHand(c.owner);
    EXPECT_NE(sorted->currentlySortBy, before);
    EXPECT_EQ(other->currentlySortBy, otherBefore);
}

INSTANTIATE_TEST_SUITE_P(Owners, SortHandTest,
                         ::testing::Values(SortCase{"Player", true}, SortCase{"PLAYER", true},
                                           SortCase{"player", true}, SortCase{"Enemy", false},
                                           SortCase{"players", false}, SortCase{"", false}));

}  // namespace
