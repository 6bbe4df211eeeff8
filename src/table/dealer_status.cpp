// Which cards may be picked up once the deck has settled.
#include "platform/engine.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/table_context.h"

// Settles which cards can be picked up for the current game state, in a routine that first waits
// out deckIsBusy. The routine reads the state only after the wait, so a change of turn meanwhile
// is honoured.
void Dealer::UpdatePlayingCardsStatus() {
    engine_.routines.Start(node_, WaitUntilDeckIsReady());
}

platform::Routine Dealer::WaitUntilDeckIsReady() {
    // Waiting before the first test lets RestoreDeck start this routine and clear deckIsBusy
    // afterwards.
    do {
        co_await platform::Seconds{0.01f};
    } while (game_.deck().deckIsBusy);

    const GameState state = game_.gameManager().gameState();
    const bool programsTurn = EnemyIsAI && state == GameState::EnemysTurn;
    if (TopcardPileIsFaceUp() || state == GameState::SwappingDone) {
        if (Card* top = Pile->TopCard()) top->SetState(CardState::Enable);
    }
    for (Card* card : Swap->CardsList) card->SetState(CardState::Disabled);
    if (ThereIsACardInCenter()) {
        Center->TopCard()->SetState(programsTurn ? CardState::Disabled : CardState::Enable);
    }
    // Hands and melds are all disabled first, so the branches below need to open only the side
    // whose turn it is; in other states both sides stay closed.
    for (CardSlot* slot : {EnemyHand, EnemyMeld1, EnemyMeld2, EnemyMeld3, PlayerHand, PlayerMeld1,
                           PlayerMeld2, PlayerMeld3}) {
        for (Card* card : slot->CardsList) card->SetState(CardState::Disabled);
    }
    if (state == GameState::EnemysTurn && (!EnemyIsAI || SHOW_ENEMY_CARDS)) {
        for (Card* card : EnemyHand->CardsList) card->SetState(CardState::Enable);
        for (CardSlot* meld : side(SideId::Enemy).Melds()) meld->UpdateCardsStatInMeld();
    }
    if (state == GameState::PlayersTurn) {
        for (Card* card : PlayerHand->CardsList) card->SetState(CardState::Enable);
        for (CardSlot* meld : side(SideId::Player).Melds()) meld->UpdateCardsStatInMeld();
    }
}
