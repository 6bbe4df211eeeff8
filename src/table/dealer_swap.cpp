// The swap phase: each side lays one card on the swap place, and once both have stopped
// moving the two change hands.
#include "platform/engine.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/table_context.h"
#include "table/table_events.h"

void Dealer::EnableSwap() {
    Center->OffLine();
    Swap->OnLine();
    for (CardSlot* meld : AllMelds()) {
        meld->OffLine();
    }
}

void Dealer::DoCardsSwap() {
    if (Swap->Count() > 1) engine_.routines.Start(node_, WaitForSwapCards());
}

// The exchange waits until both swap cards have stopped moving.
platform::Routine Dealer::WaitForSwapCards() {
    while (true) {
        co_await platform::Seconds{engine_.random.Range(0.5f, 1.5f)};
        if (Swap->Count() < 2) co_return;
        if (!engine_.tweens.IsTweening(Swap->CardsList[0]->node()) &&
            !engine_.tweens.IsTweening(Swap->CardsList[1]->node())) {
            DoCardsSwapAction();
            co_return;
        }
    }
}

void Dealer::DoCardsSwapAction() {
    game_.events().Publish(SwapBegun{});
    Swap->ShowFrame(false);
    engine_.tweens.DelayedCall(node_, Swap->AddSpeed + 0.333f, [this] {
        // A second wait that saw both cards too finds them gone.
        if (Swap->Count() < 2) return;
        Card* first = Swap->CardsList[0];
        Card* second = Swap->CardsList[1];
        const bool secondFromPlayer = second->previousParentSlot == PlayerHand;
        Card* toEnemy = secondFromPlayer ? second : first;
        Card* toPlayer = secondFromPlayer ? first : second;
        EnemyHand->AddCard(toEnemy);
        PlayerHand->AddCard(toPlayer);
        game_.gameManager().SetGameState(GameState::SwappingDone);
        engine_.tweens.DelayedCall(node_, 2 * Swap->AddSpeed, [this] {
            EnemyHand->SpreadCardsInHandKeepSortBy();
            PlayerHand->SpreadCardsInHandKeepSortBy();
            HideSwapKeepSortButtons();
        });
    });
}

void Dealer::HideSwapKeepSortButtons() {
    Swap->OffLine();
    for (CardSlot* meld : AllMelds()) {
        meld->OffLine();
    }
}
