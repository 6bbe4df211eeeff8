// Taking back a meld (every card returns where it came from) and throwing a forced card
// back onto the opponent's meld.
#include <vector>

#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/table_context.h"
#include "table/table_events.h"

using platform::Ease;
using platform::Vec3;

namespace {

// Where the turned-up stock card lies: beside the stock and square to it, as it was turned up.
constexpr float kTurnedUpOffsetX = 0.8f;
constexpr float kTurnedUpDepth = -5;

}  // namespace

void Dealer::UndoMeld(CardSlot* Meld, bool online) {
    (void)online;
    if (!Meld || Meld->Count() == 0) return;
    game_.sound().PlayAudioWithDelay(Audio::Break, 0);

    const std::vector<Card*> cards = Meld->CardsList;
    for (Card* card : cards) {
        CardSlot* back = card->previousParentSlot;
        if (!back) continue;
        const CardSlotType type = back->SlotType;
        Meld->RemoveCard(*card);
        if (type == CardSlotType::Pile) {
            ReturnToTurnedUpPlace(*card);
        } else if (type == CardSlotType::Center) {
            Center->AddCard(card, 0.533f);
            engine_.tweens.DelayedCall(node_, 0.75f, [this, card] {
                if (TouchedHereThisTurn()) card->SetState(CardState::Enable);
            });
        } else if (IsHand(type)) {
            back->AddCard(card, 0.444f);
            engine_.tweens.DelayedCall(node_, 0.445f,
                                       [back] { back->SpreadCardsInHand(SortBy::PositionX); });
        } else if (IsMeld(type)) {
            back->AddCard(card, 0.333f);
            engine_.tweens.DelayedCall(node_, 0.334f, [back] { back->SpreadCardsInMeld(); });
        }
    }
    Meld->cardInSlotMeldBy = MeldBy::NA;
}

// The card goes back into the stock's list as its top card, face up beside the stock, as it
// lay when it was turned up; nothing is animated in or reported.
void Dealer::ReturnToTurnedUpPlace(Card& card) {
    // The stock closes up behind the returning card, keeping its order: the nearest card at
    // depth 0, each farther one a gap behind.
    const float gap = game_.deck().cardsGap;
    const std::vector<Card*> stack = Pile->SortCardsInZ();
    for (size_t i = 0; i < stack.size(); ++i) {
        stack[i]->node().SetWorldZ(gap * float(stack.size() - 1 - i));
    }
    Pile->CardsList.push_back(&card);
    card.parentSlot = Pile;
    engine_.tweens.DelayedCall(node_, 0.75f, [this] { game_.events().Publish(StockChanged{}); });

    card.node().SetWorldZ(kTurnedUpDepth);
    const Vec3 pile = Pile->node().WorldPosition();
    auto& tweens = engine_.tweens;
    tweens.Move(card.node(), {pile.x + kTurnedUpOffsetX, pile.y, kTurnedUpDepth}, 0.5f)
        .SetDelay(0.125f)
        .SetEase(Ease::InBack);
    tweens.Rotate(card.node(), {0, 0, 0}, 0.333f).SetEase(Ease::InOutSine);
    tweens.Scale(card.node(), Vec3{card.RestScale, card.RestScale, 1}, 0.333f)
        .SetEase(Ease::OutSine);
    if (TouchedHereThisTurn()) card.SetState(CardState::Enable);
}

bool Dealer::TouchedHereThisTurn() const {
    const GameState state = game_.gameManager().gameState();
    if (state == GameState::PlayersTurn) return true;
    return state == GameState::EnemysTurn && !EnemyIsAI;
}

CardSlot* Dealer::RejectedDestinationCardSlot() {
    Card* card = cardForced;
    if (!card) return nullptr;
    for (CardSlot* meld : side(SideId::Enemy).Melds()) {
        if (meld->Count() > 0 && meld->canICameIn(*card)) return meld;
    }
    return nullptr;
}

void Dealer::RejectCard(CardSlot* Meld, bool online) {
    (void)online;
    if (!Meld || Meld->Count() == 0) return;
    Card* card = cardForced;
    CardSlot* destination = RejectedDestinationCardSlot();
    // The button is shown only while a destination exists; the table may have changed since.
    if (!card || !destination) {
        engine_.log.Line("TARABEL515: RejectCard found no meld to take the card");
        return;
    }
    game_.sound().PlayAudioWithDelay(Audio::Reflect, 0);
    const CardSlotType from = card->parentSlot ? card->parentSlot->SlotType : CardSlotType::None;
    destination->AddCard(card);
    if (game_.gameManager().IsOnline()) SplitMelds(SideId::Enemy);
    game_.gameManager().SetGameState(GameState::EnemysTurn);
    // The card thrown back is this player's move: the other device replays it.
    game_.events().Publish(MoveApplied{card, from, destination->SlotType, MoveOrigin::Touch, true});
    engine_.tweens.DelayedCall(node_, 1, [this] { DoWeHaveAWinner(); });
}

void Dealer::TakeThrownBack(Card& card, CardSlot& meld) {
    meld.AddCard(&card);
    SplitMelds(SideId::Player);
    game_.gameManager().SetGameState(GameState::PlayersTurn);
    engine_.tweens.DelayedCall(node_, 1, [this] { DoWeHaveAWinner(); });
}
