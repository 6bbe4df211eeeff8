// Resolving a dropped card: the fixed order in which the places are offered it, the direction
// table with its effect on the turn (a card forced onto the other side's meld, a card laid on
// the centre), the splitting of an over-long meld, and the winner check.
#include <algorithm>
#include <array>

#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/table_context.h"
#include "table/table_events.h"

namespace {

bool OfferFrom(CardSlotType from, CardSlotType ownHand) {
    return from == CardSlotType::Pile || from == CardSlotType::Center || from == ownHand;
}

// A side wins at its limit with an empty hand and no meld of one or two cards.
bool SideWins(const Side& side) {
    return side.AtLimit() && side.Hand().Count() == 0 && !side.MeldsIncomplete();
}

}  // namespace

void Dealer::ValidateCardMove(Card& card) {
    const std::array<CardSlot*, 11> order{EnemyHand,   EnemyMeld1,  EnemyMeld2, EnemyMeld3,
                                          Swap,        Center,      Trash,      PlayerHand,
                                          PlayerMeld1, PlayerMeld2, PlayerMeld3};
    const bool accepted = std::any_of(
        order.begin(), order.end(), [&card](CardSlot* slot) { return slot->CardDropCheck(card); });
    const GameState state = game_.gameManager().gameState();
    // The program's own moves in its turn are not sent back: it plays on from there.
    if (!accepted && (!EnemyIsAI || state != GameState::EnemysTurn)) {
        card.ReturnCardToWhereItWas();
        for (CardSlot* meld : AllMelds()) {
            meld->SpreadCardsInMeld();
        }
        return;
    }
    SplitMelds(SideId::Player);
    // With the stock gone the last card on offer may be thrown away.
    if (Pile->Count() == 0 && Center->Count() > 0) Trash->OnLine();
}

bool Dealer::ValidateCardDirectionAndMove(Card& card, CardSlot* from, CardSlot& to) {
    if (!from) return false;
    auto allowed = ValidCardDirection.find(from->SlotType);
    if (allowed == ValidCardDirection.end()) return false;
    const auto& destinations = allowed->second;
    if (std::find(destinations.begin(), destinations.end(), to.SlotType) == destinations.end()) {
        return false;
    }

    Game_Manager& gm = game_.gameManager();
    const CardSlotType f = from->SlotType;
    const CardSlotType t = to.SlotType;
    // Forcing: a fitting card offered or from the hand, laid on the other side's meld.
    const GameState state = gm.gameState();
    const bool players = state == GameState::PlayersTurn;
    const bool othersMeld =
        players ? IsEnemyMeld(t) : state == GameState::EnemysTurn && IsPlayerMeld(t);
    if (othersMeld && OfferFrom(f, players ? CardSlotType::PlayerHand : CardSlotType::EnemyHand) &&
        to.canICameIn(card)) {
        GiveTurnForForcedCard(card, to);
    }
    if (f == CardSlotType::Center) return true;
    if (t == CardSlotType::Center) gm.ChangeTurns();
    game_.events().Publish(CardPlayed{&card, f, t});
    return true;
}

void Dealer::GiveTurnForForcedCard(Card& card, CardSlot& to) {
    Game_Manager& gm = game_.gameManager();
    if (gm.gameState() == GameState::PlayersTurn && IsEnemyMeld(to.SlotType)) {
        gm.SetGameState(GameState::EnemysTurn);
        game_.sound().PlayAudioWithDelay(Audio::PumPumPum, 0);
    } else if (gm.gameState() == GameState::EnemysTurn && IsPlayerMeld(to.SlotType)) {
        gm.SetGameState(GameState::PlayersTurn);
        game_.sound().PlayAudioWithDelay(Audio::PumPumPum, 0);
        engine_.log.Line("TARABEL515: CardSlot=" + to.node().name() +
                         "       Card=" + card.node().name());
        cardForced = &card;
        game_.events().Publish(CardForced{&card, &to});
    }
}

bool Dealer::SplitMelds(SideId id) {
    const auto& melds = side(id).Melds();
    CardSlot& meld1 = *melds[0];
    CardSlot& meld2 = *melds[1];
    CardSlot& meld3 = *melds[2];
    if (meld1.Count() >= 7) {
        if (meld2.Count() == 0) {
            SplitMeldInto(meld1, meld2);
            return true;
        }
        if (meld3.Count() == 0) {
            SplitMeldInto(meld1, meld3);
            return true;
        }
    }
    if (meld2.Count() >= 7 && meld3.Count() == 0) {
        SplitMeldInto(meld2, meld3);
        return true;
    }
    return false;
}

// The highest three cards move over, four when that leaves five behind: a run of 7 becomes
// 4 + 3, one of 8 becomes 4 + 4. Right after a drop the cards are still on their way to their
// places (the dropped one may lie anywhere over the meld), so the order is the meld's rank
// order, not where the cards are this moment.
void Dealer::SplitMeldInto(CardSlot& source, CardSlot& target) {
    const std::vector<Card*> cards = source.RankOrder();
    const size_t n = cards.size();
    target.AddCard(cards[n - 1]);
    target.AddCard(cards[n - 2]);
    target.AddCard(cards[n - 3]);
    if (source.Count() == 5) target.AddCard(cards[n - 4]);
    target.cardInSlotMeldBy = source.cardInSlotMeldBy;
    ResizeAndMoveEnemySlots();
}

void Dealer::DoWeHaveAWinner() {
    Game_Manager& gm = game_.gameManager();
    if (SideWins(side(SideId::Enemy))) {
        gm.SetGameState(GameState::EnemyWins);
    } else if (SideWins(side(SideId::Player))) {
        gm.SetGameState(GameState::PlayerWins);
    } else if (!side(SideId::Enemy).AtLimit() && !side(SideId::Player).AtLimit() &&
               Pile->Count() == 0 && Center->Count() == 0) {
        if (!gm.IsOnline()) {
            gm.SetGameState(GameState::NoWinner);
        } else if (!tiePending_) {
            // Both devices declare the tie a second after seeing it; one declaration only,
            // however many moves are checked meanwhile.
            tiePending_ = true;
            engine_.tweens.DelayedCall(node_, 1, [this] {
                tiePending_ = false;
                // A game left or decided within that second is not declared a tie as well.
                Game_Manager& manager = game_.gameManager();
                if (IsDuringATurn(manager.gameState())) manager.SetGameState(GameState::NoWinner);
            });
        }
    }
}
