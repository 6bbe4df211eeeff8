// What the drop rule asks the dealer: counts, limits and incomplete melds of each side, the
// card on offer, and the hints that point cards out.
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/table_context.h"

// Reads the stock, the centre and the melds afresh from their places on each call, so the answers
// follow the cards as they move. The hints ask these queries first, which keeps them from reaching
// for a top card that is not there.
int32_t Dealer::CardsInPile() const {
    return Pile->Count();
}

bool Dealer::IsThisTheTopPileCard(const Card& card) const {
    return Pile->TopCard() == &card;
}

// An empty stock gives false, so a caller that gets true may use Pile->TopCard() without a null
// check.
bool Dealer::TopcardPileIsFaceUp() const {
    const Card* top = Pile->TopCard();
    return top && top->Facing == CardFacing::Up;
}

bool Dealer::ThereIsACardInCenter() const {
    return Center->Count() > 0;
}

std::array<CardSlot*, 6> Dealer::AllMelds() const {
    const auto& enemy = side(SideId::Enemy).Melds();
    const auto& player = side(SideId::Player).Melds();
    return {enemy[0], enemy[1], enemy[2], player[0], player[1], player[2]};
}

// One hand's limit stands for both, as UpdateMaxNumberOfCardsInHands gives the two the same size;
// until it runs, HandPlace's 9 applies.
int32_t Dealer::NumberOfCardsDealtToHands() const {
    return PlayerHand->MaxNumberOfCards;
}

void Dealer::UpdateMaxNumberOfCardsInHands() {
    const int32_t size = game_.settings().Deal8Cards() ? 8 : 9;
    EnemyHand->MaxNumberOfCards = size;
    PlayerHand->MaxNumberOfCards = size;
}

void Dealer::HintTopCardInPile() {
    if (TopcardPileIsFaceUp()) Pile->TopCard()->Hint(0.125f, 2);
}

void Dealer::HintCardInCenter() {
    if (ThereIsACardInCenter()) Center->TopCard()->Hint(0.125f, 2);
}

void Dealer::HintIncopletedMeld() {
    game_.sound().PlayAudioWithDelay(Audio::PumPumPum, 0);
    for (CardSlot* meld : AllMelds()) {
        if (!IsIncompleteMeld(*meld)) continue;
        for (Card* card : meld->CardsList) card->Hint(0.125f, 3);
    }
}

void Dealer::MoveCardToTrash(Card* card) {
    Trash->AddCard(card);
}
