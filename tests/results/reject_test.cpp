// The reject button: after the opponent forces a card onto one of the player's complete
// melds, a tap throws the card onto the opponent's meld and gives the opponent the turn.
// Card ids: Oros 1-10, Copas 11-20, Espadas 21-30, Bastos 31-40.
#include <vector>

#include "ai/ai.h"
#include "online/human_online.h"
#include "online/online_play.h"
#include "results_fixture.h"

namespace {

class RejectTest : public ResultsTest {
  public:
    // The opponent holds three complete melds and one more card, the 5 of Oros, in its hand;
    // the player holds `playerMeld` as meld 1. The opponent's first meld is the run 2-3-4 of
    // Oros when `opponentCanTakeIt`, else three 9s.
    void Setup(std::vector<int> playerMeld, bool opponentCanTakeIt) {
        PlayToFirstTurn();
        ClearSide(true);
        ClearSide(false);
        ClearOffer();
        Put(dealer.PlayerHand, {36, 37, 39});
        for (int id : playerMeld) Put(dealer.PlayerMeld1, {id});
        if (opponentCanTakeIt) {
            Put(dealer.EnemyMeld1, {2, 3, 4});
        } else {
            Put(dealer.EnemyMeld1, {9, 19, 29});
        }
        Put(dealer.EnemyMeld2, {11, 12, 13});
        Put(dealer.EnemyMeld3, {10, 20, 30});
        Put(dealer.EnemyHand, {5});
        Turn(GameState::EnemysTurn);
        Run(1);
    }
    void Force() {
        Drag(C(5), dealer.PlayerMeld1);
        ASSERT_EQ(C(5).parentSlot.get(), dealer.PlayerMeld1);
        ASSERT_EQ(State(), GameState::PlayersTurn);
    }
};

struct ShowCase {
    const char* name;
    std::vector<int> playerMeld;  // before the forced 5 of Oros joins
    bool opponentCanTakeIt;
    bool shown;
};

class RejectShowTest : public RejectTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(RejectShowTest, OnlyAMeldOfThreeOrMoreThatTheOpponentCouldRelieve) {
    const ShowCase c = GetParam();
    Setup(c.playerMeld, c.opponentCanTakeIt);
    Force();
    Run(1);
    EXPECT_EQ(reject.hintShowingNow, c.shown);
    EXPECT_EQ(reject.button().Visible(), c.shown);
    EXPECT_EQ(Reachable(reject.button().button()), c.shown);
    EXPECT_EQ(dealer.cardForced, &C(5));
    if (c.shown) {
        EXPECT_EQ(reject.currentMeld, dealer.PlayerMeld1);
        EXPECT_NEAR(reject.button().button().WorldPosition().y,
                    dealer.PlayerMeld1->node().WorldPosition().y - 1.1f, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Melds, RejectShowTest,
    ::testing::Values(ShowCase{"TwoCards", {15, 25}, true, false},
                      ShowCase{"ThreeCards", {15, 25, 35}, true, true},
                      ShowCase{"RunOfFour", {6, 7, 8, 9}, true, true},
                      ShowCase{"ThreeCardsNoOpponentMeldFits", {15, 25, 35}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RejectTest, TheCardGoesBackAndTheWinnerCheckRunsASecondLater) {
    Setup({15, 25, 35}, true);
    Force();
    Run(1);
    ASSERT_TRUE(reject.hintShowingNow);
    Shot("reject_button");

    audio.played.clear();
    // The button spins away for 0.25 s, then the card is thrown.
    Tap(reject.button().button(), 0.3f);
    // Thrown onto the opponent's run, whose turn it is again.
    EXPECT_EQ(Played("Reflect"), 1);
    EXPECT_EQ(C(5).parentSlot.get(), dealer.EnemyMeld1);
    EXPECT_EQ(State(), GameState::EnemysTurn);
    EXPECT_FALSE(reject.hintShowingNow);
    // The card made the opponent's side complete, but the check waits a second.
    ASSERT_TRUE(dealer.side(SideId::Enemy).AtLimit());
    EXPECT_EQ(dealer.EnemyHand->Count(), 0);
    Run(0.85f);
    EXPECT_EQ(State(), GameState::EnemysTurn);
    Run(0.2f);
    EXPECT_EQ(State(), GameState::GameFinished);
    EXPECT_EQ(game.settings().LoseCount(), 1);
}

// The computer's forced drop: a card the table refused is laid onto the player's meld all the
// same. It passes the turn as a forcing drop does, and the player may throw it back.
TEST_F(RejectTest, ACardForcedPastTheRulesStillPassesTheTurn) {
    Setup({15, 25, 35}, true);
    audio.played.clear();
    game.ai().Ahuevo(C(5), *dealer.PlayerMeld1);
    EXPECT_EQ(C(5).parentSlot.get(), dealer.PlayerMeld1);
    EXPECT_EQ(State(), GameState::PlayersTurn);
    EXPECT_EQ(Played("PumPumPum"), 1);
    Run(1);
    ASSERT_TRUE(reject.hintShowingNow);
    EXPECT_EQ(dealer.cardForced, &C(5));

    Tap(reject.button().button(), 0.3f);
    EXPECT_EQ(C(5).parentSlot.get(), dealer.EnemyMeld1);
    EXPECT_EQ(State(), GameState::EnemysTurn);
}

TEST_F(RejectTest, PlayingFromTheHandAnswersTheForcedCard) {
    Setup({15, 25, 35}, true);
    Force();
    Run(1);
    ASSERT_TRUE(reject.hintShowingNow);
    Drag(TurnUp(40), dealer.PlayerMeld2);  // the stock card opens a meld...
    ASSERT_EQ(C(40).parentSlot.get(), dealer.PlayerMeld2);
    EXPECT_TRUE(reject.hintShowingNow);
    Drag(C(39), dealer.PlayerMeld2);  // ...and a hand card joins it
    ASSERT_EQ(C(39).parentSlot.get(), dealer.PlayerMeld2);
    Run(1);
    EXPECT_FALSE(reject.hintShowingNow);
    EXPECT_FALSE(reject.button().Visible());
}

// The other device threw back the card this device forced onto its meld: replayed here, the card
// comes back onto this side's meld and the turn is this side's, once. It used to pass through a
// forcing move first (the forced-card sound, then the turn taken away again 0.7 s later), which
// left both devices waiting for each other.
TEST_F(RejectTest, AThrowBackReplayedFromTheOtherDeviceGivesTheTurnBackOnce) {
    PlayToFirstTurn();
    ClearSide(true);
    ClearSide(false);
    ClearOffer();
    Put(dealer.PlayerHand, {36, 37, 39});
    Put(dealer.PlayerMeld1, {2, 3, 4});
    dealer.PlayerMeld1->cardInSlotMeldBy = MeldBy::Suit;
    Put(dealer.EnemyMeld1, {15, 25, 35, 5});  // the 5 of Oros, forced there by this side
    dealer.EnemyMeld1->cardInSlotMeldBy = MeldBy::Rank;
    Put(dealer.EnemyHand, {21, 22, 23, 24, 26, 27});
    Turn(GameState::EnemysTurn);
    gm.gameLocation = GameLocation::OnLine;
    dealer.EnemyIsAI = false;
    std::vector<GameState> phases;
    Subscription watch = game.events().Subscribe<PhaseEntered>(
        [&](const PhaseEntered& e) { phases.push_back(e.state); });
    audio.played.clear();

    game.online().humanOnline().QueueCardMove(&C(5), dealer.PlayerMeld1);
    Run(6);

    EXPECT_EQ(C(5).parentSlot.get(), dealer.PlayerMeld1);
    EXPECT_EQ(phases, std::vector<GameState>{GameState::PlayersTurn});
    EXPECT_EQ(State(), GameState::PlayersTurn);
    EXPECT_EQ(Played("Reflect"), 1);
    EXPECT_EQ(Played("PumPumPum"), 0);
    EXPECT_FALSE(reject.hintShowingNow);
}

}  // namespace
