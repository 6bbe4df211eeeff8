// What the drop rule asks the dealer: counts, limits and incomplete melds of each side, the
// card on offer, and the hints that point cards out.
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/table_context.h"

namespace {

bool Incomplete(const CardSlot& meld) {
    return meld.Count() == 1 || meld.Count() == 2;
}

}  // namespace

int32_t Dealer::CardsInPile() const {
    return Pile->Count();
}

bool Dealer::IsThisTheTopPileCard(const Card& card) const {
    return Pile->TopCard() == &card;
}

bool Dealer::TopcardPileIsFaceUp() const {
    const Card* top = Pile->TopCard();
    return top && top->Facing == CardFacing::Up;
}

bool Dealer::ThereIsACardInCenter() const {
    return Center->Count() > 0;
}

int32_t Dealer::EnemyCardsTotal() const {
    return EnemyHand->Count() + EnemyMeld1->Count() + EnemyMeld2->Count() + EnemyMeld3->Count();
}

int32_t Dealer::PlayerCardsTotal() const {
    return PlayerHand->Count() + PlayerMeld1->Count() + PlayerMeld2->Count() + PlayerMeld3->Count();
}

int32_t Dealer::NumberOfCardsDealtToHands() const {
    return PlayerHand->MaxNumberOfCards;
}

// A side is at its limit when it holds exactly one card more than it was dealt.
bool Dealer::EnemyReachedLimitOfCards() const {
    return EnemyCardsTotal() == EnemyHand->MaxNumberOfCards + 1;
}

bool Dealer::PlayerReachedLimitOfCards() const {
    return PlayerCardsTotal() == PlayerHand->MaxNumberOfCards + 1;
}

bool Dealer::EnemyMeldsAreIncompleted() const {
    return Incomplete(*EnemyMeld1) || Incomplete(*EnemyMeld2) || Incomplete(*EnemyMeld3);
}

bool Dealer::PlayerMeldsAreIncompleted() const {
    return Incomplete(*PlayerMeld1) || Incomplete(*PlayerMeld2) || Incomplete(*PlayerMeld3);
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
    for (CardSlot* meld :
         {EnemyMeld1, EnemyMeld2, EnemyMeld3, PlayerMeld1, PlayerMeld2, PlayerMeld3}) {
        if (!Incomplete(*meld)) continue;
        for (Card* card : meld->CardsList) card->Hint(0.125f, 3);
    }
}

void Dealer::MoveCardToTrash(Card* card) {
    Trash->AddCard(card);
}
