// Operations of a developer screen: the places' labels and icons, turning the hand places
// over, laying the hands out, enabling the whole deck, and a stock card straight to the
// centre.
#include "platform/engine.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/table_context.h"

namespace {

// A turn about the vertical axis: 0 becomes 180 and back; the other angles become 0.
void FlipAboutY(CardSlot& hand) {
    const float y = hand.node().localEuler.y;
    hand.node().localEuler = {0, (y > 90 && y < 270) ? 0.f : 180.f, 0};
}

}  // namespace

void Dealer::ShowSlotLabels() {
    for (CardSlot* slot : SLOTS) {
        slot->SetLabelText(Name(slot->SlotType));
        slot->ShowLabel(true);
    }
}

void Dealer::HideSlotLabels() {
    for (CardSlot* slot : SLOTS) slot->ShowLabel(false);
}

void Dealer::ShowSlotIcons() {
    for (CardSlot* slot : SLOTS) slot->ShowIcon(true);
}

void Dealer::HideSlotIcons() {
    for (CardSlot* slot : SLOTS) slot->ShowIcon(false);
}

void Dealer::FlipEnemyHandCardSlot() {
    FlipAboutY(*EnemyHand);
}

void Dealer::FlipPlayerHandCardSlot() {
    FlipAboutY(*PlayerHand);
}

void Dealer::SpreadCardsInEnemyHand() {
    EnemyHand->SpreadCardsInHand(SortBy::PositionX);
}

void Dealer::SpreadCardsInPlayerHand() {
    PlayerHand->SpreadCardsInHand(SortBy::PositionX);
}

void Dealer::MakeCardsEnable() {
    game_.deck().EnableDeck();
}

void Dealer::MakeCardsDisaled() {
    game_.deck().DisableDeck();
}

void Dealer::TopCardPileToCenter() {
    Card* top = Pile->TopCard();
    if (!top) return;
    top->SetState(CardState::Enable);
    Center->AddCard(top);
}
