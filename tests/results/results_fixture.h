#pragma once
// A local game played by hand on the headless engine (the phases fixture), with taps on the
// widgets beside the table through the touch layer, as a finger presses them.
#include "phases/phases_fixture.h"
#include "platform/node.h"
#include "playscreen/flip_top_pile_card.h"
#include "playscreen/pile_counter.h"
#include "playscreen/reject_card.h"
#include "playscreen/sort_hand.h"
#include "playscreen/undo_meld.h"
#include "playscreen/winderr.h"

class ResultsTest : public PhasesTest {
  public:
    using PhasesTest::PhasesTest;

    // Down and up over the node's world position, one frame apart, then `settle` seconds.
    void Tap(const platform::Node& node, float settle = 0.5f) {
        const platform::Vec3 p = node.WorldPosition();
        engine.touch.PointerDown(p);
        engine.Step(1 / 60.f);
        engine.touch.PointerUp(p);
        Run(settle);
    }

    // The node a press at the node's position would reach (the nearest enabled touch area).
    bool Reachable(const platform::Node& node) const {
        return engine.touch.HitTest(node.WorldPosition()) == &node;
    }

    // A face-up turned stock card on the player's turn, with the player holding `hand`.
    Card& PlayersTurnWithOffer(std::initializer_list<int> hand, int offered) {
        PlayToFirstTurn();
        ClearSide(true);
        ClearSide(false);
        Put(dealer.EnemyHand, {21, 22, 23, 24, 25, 26, 27, 28, 29});
        Put(dealer.PlayerHand, hand);
        Turn(GameState::PlayersTurn);
        ClearOffer();
        RefillStock();
        return TurnUp(offered);
    }

    // The cards a test has thrown away go back under the stock, face down.
    void RefillStock() {
        for (Card* card : std::vector<Card*>(dealer.Trash->CardsList)) {
            card->Facing = CardFacing::Down;
            dealer.Pile->AddCard(card);
        }
        Run(1);
    }

    // The stock card turned up at the first turn goes to the trash: no card is on offer.
    void ClearOffer() {
        for (Card* card : std::vector<Card*>(dealer.Pile->CardsList)) {
            if (card->Facing == CardFacing::Up) dealer.Trash->AddCard(card);
        }
        Run(0.5f);
    }

    UndoMeld& undo = game.undoMeld();
    rejectCard& reject = game.rejectCard();
    Winderr& winderr = game.winderr();
    PileCounter& counter = game.pileCounter();
    FlipTopPileCard& stockButton = game.flipTopPileCard();
};
