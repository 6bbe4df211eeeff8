// Which places are on line in each phase: the deal, the swap, the turns, the end of a game
// and the way back to the main menu; the hands' sort toggles and the flying deck.
#include "platform/engine.h"
#include "settings/scene_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/table_context.h"

namespace {

void AllOffLine(std::initializer_list<CardSlot*> places) {
    for (CardSlot* place : places) place->OffLine();
}

}  // namespace

void Dealer::HideSwapCenterAndMeldSlots() {
    AllOffLine(
        {Swap, Center, EnemyMeld1, EnemyMeld2, EnemyMeld3, PlayerMeld1, PlayerMeld2, PlayerMeld3});
}

void Dealer::HideAllSlots() {
    AllOffLine({Swap, Center, PlayerHand, EnemyHand, Trash, EnemyMeld1, EnemyMeld2, EnemyMeld3,
                PlayerMeld1, PlayerMeld2, PlayerMeld3});
    // The badge belongs to the play table: it leaves with the hands.
    EnemyHandIcon->sprite->visible = false;
}

void Dealer::HideAllMleds() {
    for (CardSlot* meld : AllMelds()) meld->OffLine();
}

void Dealer::ShowAllMleds(float delay) {
    engine_.tweens.DelayedCall(node_, delay, [this] {
        ResizeAndMoveEnemySlots();
        ResizeAndMovePlayerSlots();
        // A game decided during the delay has taken its melds off line for good; bringing
        // them back would leave empty meld frames on the finished table.
        const GameState state = game_.gameManager().gameState();
        if (state == GameState::GameFinished || state == GameState::Idle) return;
        // A meld the layout has just parked beside the screen stays there, on line.
        for (CardSlot* meld : AllMelds()) {
            meld->OnLine();
        }
    });
}

void Dealer::EnableCenter() {
    Swap->OffLine();
    Center->OnLine();
    Center->ShowFrame(false);
    EnemyHand->ShowIcon(false);
    PlayerHand->ShowIcon(false);
    ShowAllMleds(1.333f);
}

void Dealer::HideCenter() {
    Center->OffLine();
}

void Dealer::HideTrash() {
    Trash->OffLine();
}

void Dealer::ToggleSortEnemyHand() {
    EnemyHand->ToogleSortHand();
}

void Dealer::ToggleSortPlayerHand() {
    PlayerHand->ToogleSortHand();
    for (Card* card : PlayerHand->CardsList) card->SetState(CardState::Enable);
}

void Dealer::MakeCardsFly() {
    Deck& deck = game_.deck();
    deck.FaceUp();
    deck.FlyingDeck();
}

void Dealer::GoToMainMenu(float delay) {
    HideAllSlots();
    game_.scenes().GoToSceneWithDelay(GameScene::_03_Main_Menu_, delay);
}
