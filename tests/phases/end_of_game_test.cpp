// The end of a game: a side wins at its limit with an empty hand and only complete melds; the
// stock and the centre running out with nobody at the limit is a tie; each result raises its
// stored counter. Card ids: Oros 1-10, Copas 11-20, Espadas 21-30, Bastos 31-40.
#include <vector>

#include "phases_fixture.h"

namespace {

struct WinCase {
    const char* name;
    bool eightCards;
    std::vector<std::vector<int>> melds;  // as they stand after the last card joins
    bool wins;
};

// The last card of the last meld waits in the hand; the side lays it on its meld.
class WinnerTest : public PhasesTest,
                   public ::testing::WithParamInterface<std::tuple<WinCase, bool>> {
  public:
    void Check() {
        const auto [c, player] = GetParam();
        PlayToFirstTurn(c.eightCards);
        Turn(player ? GameState::PlayersTurn : GameState::EnemysTurn);
        ClearSide(player);
        const std::vector<CardSlot*> side = Side(player);
        const std::vector<int> last = c.melds.back();
        for (size_t m = 0; m < c.melds.size(); ++m) {
            for (size_t i = 0; i < c.melds[m].size(); ++i) {
                const bool held = m + 1 == c.melds.size() && i + 1 == c.melds[m].size();
                if (!held) Put(side[m + 1], {c.melds[m][i]});
            }
        }
        Card& held = C(last.back());
        Put(side[0], {last.back()});
        Run(1.5f);
        ASSERT_TRUE(player ? dealer.side(SideId::Player).AtLimit()
                           : dealer.side(SideId::Enemy).AtLimit());
        ASSERT_TRUE(IsDuringATurn(State()));

        Drag(held, side[c.melds.size()]);
        ASSERT_EQ(held.parentSlot.get(), side[c.melds.size()]);
        Game_Settings& s = game.settings();
        if (c.wins) {
            EXPECT_EQ(State(), GameState::GameFinished);
            EXPECT_EQ(s.WinCount(), player ? 1 : 0);
            EXPECT_EQ(s.LoseCount(), player ? 0 : 1);
            EXPECT_EQ(Played(player ? "YouWin" : "NoWin"), 1);
            for (Card* card : deck.CardsList) EXPECT_EQ(card->State(), CardState::Disabled);
        } else {
            EXPECT_EQ(State(), player ? GameState::PlayersTurn : GameState::EnemysTurn);
            EXPECT_EQ(s.WinCount() + s.LoseCount() + s.DrawCount(), 0);
        }
        Shot(std::string(player ? "player_" : "enemy_") + c.name);
    }
};

TEST_P(WinnerTest, TheSideWinsOnlyWithCompleteMeldsAndAnEmptyHandAtItsLimit) {
    Check();
}

INSTANTIATE_TEST_SUITE_P(
    Melds, WinnerTest,
    ::testing::Combine(
        ::testing::Values(
            WinCase{"eight_4_5", true, {{1, 2, 3, 4}, {11, 12, 13, 14, 15}}, true},
            WinCase{"eight_4_3_2", true, {{1, 2, 3, 4}, {11, 12, 13}, {21, 22}}, false},
            WinCase{"nine_4_3_3", false, {{1, 2, 3, 4}, {11, 12, 13}, {21, 22, 23}}, true},
            WinCase{"nine_ranks_4_3_3", false, {{5, 15, 25, 35}, {1, 2, 3}, {11, 12, 13}}, true},
            WinCase{"nine_4_4_2", false, {{1, 2, 3, 4}, {11, 12, 13, 14}, {21, 22}}, false}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_player" : "_enemy");
    });

class TieTest : public PhasesTest {
  protected:
    // The stock down to its turned-up card; the other cards go to the trash.
    Card& LastStockCard() {
        PlayToFirstTurn();
        Turn(GameState::PlayersTurn);
        Card* up = dealer.Pile->TopCard();
        for (Card* card : std::vector<Card*>(dealer.Pile->CardsList)) {
            if (card != up) dealer.Trash->AddCard(card);
        }
        Run(1);
        return *up;
    }
};

TEST_F(TieTest, TheLastCardOnOfferThrownAwayIsATie) {
    Card& last = LastStockCard();
    Drag(last, dealer.Center);
    ASSERT_EQ(State(), GameState::EnemysTurn);
    // With the stock gone the trash takes the last card on offer.
    EXPECT_TRUE(dealer.Trash->acceptDrops);
    Drag(last, dealer.Trash);
    EXPECT_EQ(last.parentSlot.get(), dealer.Trash);
    EXPECT_EQ(State(), GameState::GameFinished);
    EXPECT_EQ(game.settings().DrawCount(), 1);
    EXPECT_EQ(game.settings().WinCount() + game.settings().LoseCount(), 0);
    Shot("tie");
}

TEST_F(TieTest, OnlineTheTieIsDeclaredASecondLater) {
    Card& last = LastStockCard();
    Drag(last, dealer.Center);
    gm.gameLocation = GameLocation::OnLine;
    Drag(last, dealer.Trash, 0.9f);
    EXPECT_EQ(State(), GameState::EnemysTurn);
    Run(0.2f);
    EXPECT_EQ(State(), GameState::GameFinished);
    EXPECT_EQ(game.settings().DrawCount(), 1);
}

TEST_F(TieTest, NoTieWhileASideIsAtItsLimit) {
    Card& last = LastStockCard();
    ClearSide(true);
    Put(dealer.PlayerHand, {31, 32, 33, 34, 35, 36, 37, 38, 39});
    Run(1);
    // The player takes the last card into a new meld: stock and centre are empty, but the
    // player now holds one card more than dealt.
    Drag(last, dealer.PlayerMeld1);
    ASSERT_EQ(last.parentSlot.get(), dealer.PlayerMeld1);
    EXPECT_TRUE(dealer.side(SideId::Player).AtLimit());
    EXPECT_EQ(dealer.Pile->Count() + dealer.Center->Count(), 0);
    EXPECT_EQ(State(), GameState::PlayersTurn);
    EXPECT_EQ(game.settings().DrawCount(), 0);
}

}  // namespace

namespace {

// The turn-up puts the melds on line 1.8 s later; a game won before then keeps them off.
TEST_F(PhasesTest, AWinRightAfterATurnUpLeavesTheMeldsOffLine) {
    PlayToFirstTurn();
    Turn(GameState::PlayersTurn);
    ClearSide(true);
    Put(dealer.PlayerMeld1, {1, 2, 3, 4});
    Put(dealer.PlayerMeld2, {11, 12, 13});
    Put(dealer.PlayerMeld3, {21, 22});
    Turn(GameState::PlayersTurn);
    Card& last = TurnUp(23);
    Drag(last, dealer.PlayerMeld3, 0.1f);
    ASSERT_EQ(State(), GameState::GameFinished);
    Run(3);
    for (CardSlot* meld : {dealer.PlayerMeld1, dealer.PlayerMeld2, dealer.PlayerMeld3,
                           dealer.EnemyMeld1, dealer.EnemyMeld2, dealer.EnemyMeld3}) {
        EXPECT_FALSE(meld->acceptDrops) << meld->node().name();
        EXPECT_FALSE(meld->frame().sprite->visible) << meld->node().name();
    }
}

}  // namespace
