// The rules that depend on the destination of a move: the drop rule, the meld rule, which
// meld cards may be taken off, and what an online game reports.
#include <algorithm>

#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "table/table_context.h"
#include "table/table_events.h"

namespace {

bool Contains(const std::vector<Card*>& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

bool OpensFrom(CardSlotType from, CardSlotType ownHand) {
    return from == CardSlotType::Pile || from == CardSlotType::Center || from == ownHand;
}

}  // namespace

// The drop rule's checks of forcing and opening, for a meld slot of either side: a card from the
// other side may be forced onto it only while this side is below its limit and the giver has taken
// a card with its own melds complete; this side may not open a meld from its hand while a card is
// on offer.
bool CardSlot::FromSidesMeldCheck(Card& card, CardSlotType fromType) {
    Dealer& dealer = game_.dealer();
    const SideId ownId = SideOfPlace(SlotType).value_or(SideId::Player);  // a meld: always a side's
    const Side& own = dealer.side(ownId);
    const Side& other = dealer.side(Other(ownId));
    const bool fromOwnSide = SideOfPlace(fromType) == ownId;

    if (!fromOwnSide) {
        if (own.AtLimit()) return false;
        if (fromType == other.Hand().SlotType) {
            CardSlot* giver = card.parentSlot;
            if (other.Total() <= giver->MaxNumberOfCards) return false;
            if (other.MeldsIncomplete()) {
                dealer.HintIncopletedMeld();
                return false;
            }
        }
    }
    if (fromType == own.Hand().SlotType && Count() == 0) {
        const bool pileUp = dealer.TopcardPileIsFaceUp();
        const bool centre = dealer.ThereIsACardInCenter();
        if (pileUp || centre) {
            if (pileUp) dealer.HintTopCardInPile();
            if (centre) dealer.HintCardInCenter();
            return false;
        }
    }
    return true;
}

bool CardSlot::CardDropCheck(Card& card) {
    Dealer& dealer = game_.dealer();
    Game_Manager& gm = game_.gameManager();
    const GameState state = gm.gameState();

    if (!acceptDrops) return false;
    const platform::Vec3 p = card.node().WorldPosition();
    if (!GetRectangle().Contains(p.x, p.y)) return false;

    CardSlot* from = card.parentSlot;
    // Released over its own hand: the card takes its new place by its x.
    if (from == this && IsHand(SlotType)) {
        SpreadCardsInHand(SortBy::PositionX);
        if (SlotType == CardSlotType::PlayerHand && gm.IsOnline() && gm.onlineLink) {
            gm.onlineLink->ReportPlayerSortCardInHand(card.CardID, p.x);
        }
        return true;
    }
    if (Count() >= MaxNumberOfCards) return false;

    const CardSlotType fromType = from ? from->SlotType : CardSlotType::None;
    const bool fromHand = IsHand(fromType);

    if (SlotType == CardSlotType::Swap) {
        if (state == GameState::SwappingDone) return false;
        game_.sound().PlayAudioWithDelay(Audio::CardToCenter, 0.333f);
        if (!fromHand) return false;
        // Each side gives one card.
        if (Count() == 1 && CardsList[0]->previousParentSlot == from) return false;
    }

    if (SlotType == CardSlotType::Center && fromHand) {
        if (dealer.TopcardPileIsFaceUp() || dealer.ThereIsACardInCenter()) return false;
        const Side& giver =
            dealer.side(fromType == CardSlotType::PlayerHand ? SideId::Player : SideId::Enemy);
        // A side discards only after it has taken a card, and with its melds complete.
        if (giver.Total() <= from->MaxNumberOfCards) return false;
        if (giver.MeldsIncomplete()) {
            dealer.HintIncopletedMeld();
            return false;
        }
    }

    if (IsMeldSlot() && !FromSidesMeldCheck(card, fromType)) return false;

    // Opening a meld: only in the side's own turn, and only with a card on offer or from its
    // hand; a card moved out of another meld can join a meld but not open one.
    if (IsMeldSlot() && Count() == 0) {
        if (IsEnemyMeld(SlotType)) {
            if (state != GameState::EnemysTurn || !OpensFrom(fromType, CardSlotType::EnemyHand)) {
                return false;
            }
        } else if (state != GameState::PlayersTurn ||
                   !OpensFrom(fromType, CardSlotType::PlayerHand)) {
            return false;
        }
    }

    if (!dealer.ValidateCardDirectionAndMove(card, from, *this)) return false;
    if (IsMeldSlot() && !canICameIn(card)) return false;

    AddCard(&card, 0, false);
    if (SlotType == CardSlotType::Center) {
        game_.sound().PlayAudioWithDelay(Audio::CardToCenter, 0.333f);
    } else if (IsMeldSlot()) {
        game_.sound().PlayAudioWithDelay(Audio::CardLocks, 0.333f);
        game_.events().Publish(MeldOffered{this});
    }
    dealer.DoWeHaveAWinner();
    return true;
}

void CardSlot::SettleMeldKindFromFirstTwo() {
    if (Count() < 2) return;
    const Card* a = CardsList[0];
    const Card* b = CardsList[1];
    if (a->Rank == b->Rank) {
        cardInSlotMeldBy = MeldBy::Rank;
    } else if (a->Suit == b->Suit) {
        cardInSlotMeldBy = MeldBy::Suit;
    }
}

bool CardSlot::canICameIn(Card& card) {
    game_.dealer().LastMovedSuit = card.Suit;
    if (Count() == 0) {
        cardInSlotMeldBy = MeldBy::NA;
        return true;
    }
    const std::vector<Card*> cards = RankOrder();
    const Deck& deck = game_.deck();
    if (Count() == 1) {
        Card* only = cards.front();
        if (card.Rank == only->Rank) {
            cardInSlotMeldBy = MeldBy::Rank;
            return true;
        }
        if (Contains(deck.getMeldingCardsForCard(card, MeldBy::NA), only)) {
            cardInSlotMeldBy = MeldBy::Suit;
            return true;
        }
        return false;
    }
    if (cardInSlotMeldBy == MeldBy::Rank) return card.Rank == cards.front()->Rank;
    if (cardInSlotMeldBy == MeldBy::Suit) {
        // A run grows at either end.
        const std::vector<Card*> neighbours = deck.getMeldingCardsForCard(card, MeldBy::Suit);
        return Contains(neighbours, cards.front()) || Contains(neighbours, cards.back());
    }
    return false;
}

// A card may leave a meld only when the meld stays complete without it.
void CardSlot::UpdateCardsStatInMeld() {
    if (cardInSlotMeldBy == MeldBy::Rank && Count() == 4) {
        for (Card* card : CardsList) card->SetState(CardState::Enable);
    } else if (cardInSlotMeldBy == MeldBy::Suit && Count() >= 4) {
        const std::vector<Card*> cards = RankOrder();
        cards.front()->SetState(CardState::Enable);
        cards.back()->SetState(CardState::Enable);
    }
}

void CardSlot::ReportCardMoveToNetworkManager(Card& card) {
    Game_Manager& gm = game_.gameManager();
    const GameState state = gm.gameState();
    if (state == GameState::Idle || state == GameState::ShuffleCards ||
        state == GameState::Dealing) {
        return;
    }
    if (IsHand(SlotType)) return;
    // While the stock lasts the other device trashes its own centre card when it replays the
    // next centre move, so only the very last trashing is sent.
    if (SlotType == CardSlotType::Trash && game_.dealer().CardsInPile() > 0) return;
    if (gm.onlineLink) gm.onlineLink->ReportCardMove(card.CardID, SlotType);
}
