// Whole turns of the computer on a laid-out table: where each turn starts, what it lays, what
// it forces and what it gives away, and that nothing it does bypasses the table's rules.
#include "ai_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/game_settings.h"
#include "table/room.h"

class AiTurn : public AiTest {
  protected:
    // A turn of the side's machine from its start; `seconds` is ample for any turn.
    void PlayTurn(Ai& machine, float seconds = 25) {
        machine.SetAiState(AiState::IsAiTurn);
        Run(seconds);
    }
    bool Forced() const { return engine.log.Contains("A HUEVO"); }
};

TEST_F(AiTurn, TheCentreCardStartsARunThenTheWorstCardIsPaid) {
    SetPhase(GameState::EnemysTurn);
    PutFaceDown(dealer.Pile, {31, 32});
    Put(dealer.Center, {5});
    Put(dealer.EnemyHand, {6, 7, 12, 23, 34, 18, 29, 40, 11});
    Put(dealer.PlayerHand, {13, 14, 24, 26, 37, 38, 19, 21, 22});

    PlayTurn(ai);

    EXPECT_EQ(Ids(dealer.EnemyMeld1), (std::vector<int>{5, 6, 7}));  // in the order laid
    EXPECT_EQ(Ids(dealer.Center), (std::vector<int>{23}));           // first of the zero scores
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);
    EXPECT_EQ(dealer.Pile->Count(), 2);
    const std::vector<AiState> expected{
        AiState::IsAiTurn,   AiState::CardInCenter, AiState::MakeMeld,      AiState::KeepAdding,
        AiState::SplitMelds, AiState::ComboMelds,   AiState::Hand4or3Cards, AiState::PayCard,
        AiState::ForceCard,  AiState::AddToCenter,  AiState::Idle};
    EXPECT_EQ(states, expected);
    EXPECT_FALSE(Forced());
}

TEST_F(AiTurn, NothingToTakeStartsAtAiWasForced) {
    SetPhase(GameState::EnemysTurn);
    PutFaceDown(dealer.Pile, {31, 32});
    // The player forced a card onto the machine's meld: it is at its limit, nothing on offer.
    Meld(dealer.EnemyMeld1, {21, 22, 23});
    Put(dealer.EnemyHand, {1, 12, 34, 18, 29, 40, 16});
    Put(dealer.PlayerHand, {13, 14, 24, 26, 37, 38, 19, 2, 3});

    PlayTurn(ai);

    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[1], AiState::AiWasForced);
    EXPECT_EQ(states[2], AiState::KeepAdding);
    EXPECT_FALSE(Passed(AiState::CardInPile));
    EXPECT_EQ(dealer.Pile->Count(), 2);
    EXPECT_FALSE(dealer.TopcardPileIsFaceUp());
    EXPECT_EQ(Ids(dealer.Center), (std::vector<int>{1}));
    EXPECT_EQ(dealer.EnemyHand->Count(), 6);
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);
}

TEST_F(AiTurn, AnUnusableCentreCardWithAnEmptyStockGoesToTheTrash) {
    SetPhase(GameState::EnemysTurn);
    Put(dealer.Center, {5});
    dealer.Trash->OnLine();  // as the table does once the stock is empty
    Put(dealer.EnemyHand, {12, 23, 34, 18, 29, 40, 11, 37, 20});
    Put(dealer.PlayerHand, {13, 14, 24, 26, 38, 19, 21, 22, 39});

    PlayTurn(ai);

    const std::vector<AiState> tail{AiState::JoinToMeld, AiState::NoNoNoTakeIt,
                                    AiState::TryCardInPile, AiState::TrashGame, AiState::Idle};
    ASSERT_GE(states.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), states.end() - tail.size()));
    EXPECT_EQ(Ids(dealer.Trash), (std::vector<int>{5}));
    EXPECT_EQ(dealer.EnemyHand->Count(), 9);
    EXPECT_FALSE(Forced());
}

TEST_F(AiTurn, ACentreCardThatFitsTheOpponentIsForcedOntoIt) {
    SetPhase(GameState::EnemysTurn);
    PutFaceDown(dealer.Pile, {31, 32});
    Put(dealer.Center, {5});
    Put(dealer.EnemyHand, {12, 23, 34, 18, 29, 40, 11, 37, 20});
    Meld(dealer.PlayerMeld1, {2, 3, 4});
    Put(dealer.PlayerHand, {13, 14, 24, 26, 38, 19});

    PlayTurn(ai);

    EXPECT_EQ(Ids(dealer.PlayerMeld1), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);  // forcing hands the turn over
    EXPECT_EQ(ai.aiState(), AiState::Idle);
    EXPECT_FALSE(Passed(AiState::TryCardInPile));
    EXPECT_EQ(dealer.Pile->Count(), 2);
    EXPECT_FALSE(Forced());
}

TEST_F(AiTurn, AbortDuringTheWagLeavesTheCardAlone) {
    SetPhase(GameState::EnemysTurn);
    Meld(dealer.EnemyMeld1, {21, 22, 23});
    Put(dealer.EnemyHand, {1, 12, 34, 18, 29, 40, 16});
    ai.PlayingCard = &C(1);
    ai.SetAiState(AiState::AddToCenter);
    Run(0.6f);  // the hand has reached the card and is wagging
    ai.Abort();
    Run(5);

    EXPECT_EQ(C(1).parentSlot.get(), dealer.EnemyHand);
    EXPECT_EQ(ai.HoldingCard, nullptr);
    EXPECT_EQ(ai.aiState(), AiState::Idle);
    EXPECT_NE(ai.Cursor->parent(), ai.Pivot);
    EXPECT_GT(ai.Cursor->WorldPosition().y, game.room().Height());  // parked off screen
}

TEST_F(AiTurn, InAnOnlineGameSettingAStateDoesNothing) {
    ai.SHOW_AI_STATE_TEXT = true;
    gm.gameLocation = GameLocation::OnLine;
    Put(dealer.EnemyHand, {1, 2, 3});
    ai.SetAiState(AiState::AddCardToSwap);
    Run(5);
    EXPECT_EQ(ai.aiState(), AiState::AddCardToSwap);  // kept, but no step ran
    EXPECT_EQ(ai._aiStateText->text->text, "");
    EXPECT_EQ(dealer.EnemyHand->Count(), 3);
}

TEST_F(AiTurn, ThePlayersMachinePlaysTheBottomRow) {
    SetPhase(GameState::PlayersTurn);
    dealer.EnemyIsAI = false;  // the opponent's turn, once it comes, is nobody's business here
    PutFaceDown(dealer.Pile, {31, 32});
    Put(dealer.Center, {5});
    Put(dealer.PlayerHand, {6, 7, 12, 23, 34, 18, 29, 40, 11});
    Put(dealer.EnemyHand, {13, 14, 24, 26, 37, 38, 19, 21, 22});

    PlayTurn(player);

    EXPECT_EQ(Ids(dealer.PlayerMeld1), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(Ids(dealer.Center), (std::vector<int>{23}));
    EXPECT_EQ(gm.gameState(), GameState::EnemysTurn);
    EXPECT_TRUE(states.empty());  // the opponent's machine did nothing
    EXPECT_LT(player.Cursor->WorldPosition().y, -game.room().Height());
    EXPECT_FALSE(Forced());
}

// With nothing on offer (the opponent forced a card), the combination step lays new melds
// from the hand; the hand is not offered to the melds again afterwards.
struct ComboCase {
    std::vector<int> meld1;
    std::vector<int> hand;
    std::vector<int> newMeld;
    std::vector<int> centre;
    GameState after;
};

class Combination : public AiTurn, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(Combination, LaysAMeldFromTheHand) {
    const ComboCase& c = GetParam();
    SetPhase(GameState::EnemysTurn);
    PutFaceDown(dealer.Pile, {39, 40});
    // The side is at its limit of ten cards: the forced card that started the turn is in.
    for (int id : c.meld1) {
        ASSERT_TRUE(dealer.EnemyMeld1->canICameIn(C(id)));
        dealer.EnemyMeld1->AddCard(&C(id));
    }
    Meld(dealer.EnemyMeld2, {31, 32, 33});
    for (int id : c.hand) dealer.EnemyHand->AddCard(&C(id));
    Put(dealer.PlayerHand, {13, 14, 26, 27, 37, 38, 19, 11, 16});

    PlayTurn(ai);

    EXPECT_EQ(Ids(dealer.EnemyMeld3), c.newMeld);
    EXPECT_EQ(Ids(dealer.Center), c.centre);
    EXPECT_EQ(gm.gameState(), c.after);
    EXPECT_EQ(game.settings().LoseCount(), c.after == GameState::GameFinished ? 1 : 0);
    EXPECT_FALSE(Forced());
}

INSTANTIATE_TEST_SUITE_P(
    Hands, Combination,
    ::testing::Values(
        // The 8 is paid: hand cards are not offered to the melds after the combination step.
        ComboCase{{21, 22, 23}, {5, 6, 7, 8}, {5, 6, 7}, {8}, GameState::PlayersTurn},
        // The hand is empty: the machine wins without paying.
        ComboCase{{21, 22, 23, 24}, {5, 6, 7}, {5, 6, 7}, {}, GameState::GameFinished}));

// At turn start, with animations still running, the machine stops its own and puts cards still
// on their way in their places; the table's own timed steps go on. When the machine's melds
// already hold all its cards it has won and leaves everything alone.
TEST_F(AiTurn, TurnStartSettlesTheCardsButLeavesTheTablesTimedSteps) {
    SetPhase(GameState::EnemysTurn);
    Meld(dealer.EnemyMeld1, {21, 22, 23, 24});
    Meld(dealer.EnemyMeld2, {31, 32, 33});
    Meld(dealer.EnemyMeld3, {1, 2, 3});
    int stepsRun = 0;
    engine.tweens.DelayedCall(dealer.node(), 10, [&stepsRun] { ++stepsRun; });

    ai.SetAiState(AiState::IsAiTurn);
    Run(1.5f);
    EXPECT_EQ(states, (std::vector<AiState>{AiState::IsAiTurn, AiState::AiWins, AiState::Idle}));

    dealer.EnemyHand->AddCard(&C(3));
    Run(1);
    dealer.Trash->AddCard(&C(40), 6);  // a slow flight, still under way at the turn start
    states.clear();
    ai.SetAiState(AiState::IsAiTurn);
    Run(1.4f);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[1], AiState::AiWasForced);
    EXPECT_FALSE(engine.tweens.IsTweening(C(40).node()));
    const platform::Vec3 settled = C(40).node().WorldPosition();
    ai.Abort();
    Run(8);
    EXPECT_EQ(stepsRun, 1);
    EXPECT_EQ(C(40).node().WorldPosition(), settled);  // it was already at rest
}

// A first tap on the exit button in the computer's opening pause arms it, and the second tap
// leaves, whether the button is still sliding in or already waiting when the turn starts
// (at 1.333 s).
class ExitInTheComputersTurn : public AiTurn, public ::testing::WithParamInterface<float> {
  protected:
    void Tap(const platform::Node& node) {
        engine.touch.PointerDown(node.WorldPosition());
        engine.touch.PointerUp(node.WorldPosition());
    }
};

TEST_P(ExitInTheComputersTurn, TheSecondTapLeaves) {
    SetPhase(GameState::EnemysTurn);
    PutFaceDown(dealer.Pile, {31, 32});
    Put(dealer.Center, {5});
    Put(dealer.EnemyHand, {6, 7, 12, 23, 34, 18, 29, 40, 11});
    Put(dealer.PlayerHand, {13, 14, 24, 26, 37, 38, 19, 21, 22});
    Buttons_Manager_Playing& buttons = game.buttonsManagerPlaying();
    buttons.ShowButtons(0);
    Run(3);
    ASSERT_EQ(buttons.ButtonExitGame.localPosition.x, buttons.ExitRestX());

    ai.SetAiState(AiState::IsAiTurn);
    Run(GetParam());
    Tap(buttons.ButtonExitGame);
    Run(0.6f);
    EXPECT_EQ(buttons.ButtonExitGame.localPosition.x, buttons.ExitArmedX());
    Tap(buttons.ButtonExitGame);
    Run(2);
    EXPECT_EQ(gm.gameState(), GameState::Idle);
    EXPECT_EQ(ai.aiState(), AiState::Idle);
}

INSTANTIATE_TEST_SUITE_P(FirstTapAt, ExitInTheComputersTurn, ::testing::Values(0.5f, 0.9f, 1.2f));

// A card laid on the player's six-card run makes seven, and the table splits the run at once.
// The machine that laid it, the player's own or the opponent forcing it, leaves the split
// alone: both melds keep to the meld rule and nothing is forced back.
struct SplitCase {
    const char* name;
    bool playersMachine;
    std::vector<int> enemyMeld;
    std::vector<int> enemyHand;
    std::vector<int> playerHand;
};

class RunSplitByTheTable : public AiTurn, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(RunSplitByTheTable, StaysSplit) {
    const SplitCase& c = GetParam();
    SetPhase(c.playersMachine ? GameState::PlayersTurn : GameState::EnemysTurn);
    dealer.EnemyIsAI = !c.playersMachine;
    PutFaceDown(dealer.Pile, {31, 32});
    Meld(dealer.PlayerMeld1, {2, 3, 4, 5, 6, 7});
    for (int id : c.enemyMeld) dealer.EnemyMeld1->AddCard(&C(id));
    for (int id : c.enemyHand) dealer.EnemyHand->AddCard(&C(id));
    for (int id : c.playerHand) dealer.PlayerHand->AddCard(&C(id));
    Run(1);

    PlayTurn(c.playersMachine ? static_cast<Ai&>(player) : ai);

    auto sorted = [this](const CardSlot* meld) {
        std::vector<int> ids = Ids(meld);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(sorted(dealer.PlayerMeld1), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(sorted(dealer.PlayerMeld2), (std::vector<int>{6, 7, 8}));
    EXPECT_FALSE(Forced());
}

INSTANTIATE_TEST_SUITE_P(
    Layers, RunSplitByTheTable,
    ::testing::Values(
        // The player's machine adds its 8 to its own run.
        SplitCase{"OwnCard", true, {}, {11, 33, 35}, {8, 13, 26, 39}},
        // The opponent pays its 8 by forcing it onto the player's run.
        SplitCase{"ForcedCard", false, {21, 22, 23}, {8, 14, 34, 16, 36, 19, 39}, {13, 25, 40}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A card the table refused but the machine forces onto the centre still ends its turn, and a
// forced card that completes the side wins: nothing is left waiting for a drop that never came.
TEST_F(AiTurn, AForcedCardStillEndsTheTurnOrWins) {
    SetPhase(GameState::EnemysTurn);
    PutFaceDown(dealer.Pile, {31, 32});
    Put(dealer.EnemyHand, {1, 12, 34, 18, 29, 40, 16, 17, 19});
    Put(dealer.PlayerHand, {13, 14, 24, 26, 37, 38, 2, 3, 4});
    ai.Ahuevo(C(1), *dealer.Center);
    EXPECT_EQ(gm.gameState(), GameState::PlayersTurn);

    SetPhase(GameState::EnemysTurn);
    for (Card* c : std::vector<Card*>(dealer.EnemyHand->CardsList)) dealer.Trash->AddCard(c);
    Meld(dealer.EnemyMeld1, {21, 22, 23, 24});
    Meld(dealer.EnemyMeld2, {5, 6, 7, 8, 9});
    ASSERT_EQ(dealer.side(SideId::Enemy).Total(), 9);
    ai.Ahuevo(C(10), *dealer.EnemyMeld2);
    EXPECT_EQ(gm.gameState(), GameState::GameFinished);
    EXPECT_EQ(dealer.EnemyMeld2->Count(), 6);
}
