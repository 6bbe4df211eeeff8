// Resolving a dropped card: the fixed order in which the places are offered it, the one apply
// of a move with its effect on the turn (a card forced onto the other side's meld, a card laid
// on the centre), the splitting of an over-long meld, and the winner check.
#include <algorithm>
#include <array>
#include <string>

#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "table/table_context.h"
#include "table/table_events.h"

namespace {

// A side wins at its limit with an empty hand and no meld of one or two cards.
bool SideWins(const Side& side) {
    return side.AtLimit() && side.Hand().Count() == 0 && !side.MeldsIncomplete();
}

const char* RefusalName(MoveRefusal r) {
    static const char* names[] = {
        "None",           "Full",         "SwapClosed",      "SwapNotFromHand", "SwapSameHand",
        "CardOnOffer",    "NothingTaken", "IncompleteMelds", "SideAtLimit",     "NotOwnTurn",
        "CannotOpenFrom", "Direction",    "MeldRule"};
    return names[static_cast<int>(r)];
}

}  // namespace

void Dealer::ValidateCardMove(Card& card, MoveOrigin origin) {
    const std::array<CardSlot*, 11> order{EnemyHand,   EnemyMeld1,  EnemyMeld2, EnemyMeld3,
                                          Swap,        Center,      Trash,      PlayerHand,
                                          PlayerMeld1, PlayerMeld2, PlayerMeld3};
    const platform::Vec3 p = card.node().WorldPosition();
    bool accepted = false;
    for (CardSlot* slot : order) {
        if (!slot->acceptDrops || !slot->GetRectangle().Contains(p.x, p.y)) continue;
        const MoveVerdict verdict = CheckMove(card, *slot);
        if (!verdict.allowed) {
            HintFor(verdict, *slot);
            continue;
        }
        accepted = true;
        if (!verdict.reorder) {
            ApplyMove(card, *slot, verdict, origin);
            break;
        }
        // Released over its own hand: the card takes its new place by its x.
        slot->SpreadCardsInHand(SortBy::PositionX);
        Game_Manager& gm = game_.gameManager();
        if (slot == PlayerHand && gm.IsOnline() && gm.onlineLink) {
            gm.onlineLink->ReportPlayerSortCardInHand(card.CardID, p.x);
        }
        break;
    }
    const GameState state = game_.gameManager().gameState();
    // The program's own moves in its turn are not sent back: it lays them by force.
    if (!accepted && (!EnemyIsAI || state != GameState::EnemysTurn)) {
        card.ReturnCardToWhereItWas();
        for (CardSlot* meld : AllMelds()) {
            meld->SpreadCardsInMeld();
        }
    }
}

MoveVerdict Dealer::CheckMove(const Card& card, const CardSlot& to) const {
    const CardSlot* from = card.parentSlot;
    return ::CheckMove(TableView::Of(*this), card.CardID,
                       from ? from->SlotType : CardSlotType::None, to.SlotType,
                       game_.gameManager().gameState());
}

void Dealer::HintFor(const MoveVerdict& verdict, const CardSlot& to) {
    if (verdict.reason == MoveRefusal::IncompleteMelds) {
        HintIncopletedMeld();
    } else if (verdict.reason == MoveRefusal::CardOnOffer && IsMeld(to.SlotType)) {
        HintTopCardInPile();
        HintCardInCenter();
    } else if (verdict.reason == MoveRefusal::SwapNotFromHand ||
               verdict.reason == MoveRefusal::SwapSameHand) {
        // The swap answers any card laid on it while it is open.
        game_.sound().PlayAudioWithDelay(Audio::CardToCenter, 0.333f);
    }
}

void Dealer::ApplyMove(Card& card, CardSlot& to, const MoveVerdict& verdict, MoveOrigin origin) {
    Game_Manager& gm = game_.gameManager();
    const CardSlot* fromSlot = card.parentSlot;
    const CardSlotType from = fromSlot ? fromSlot->SlotType : CardSlotType::None;
    if (IsMeld(to.SlotType)) {
        LastMovedSuit = card.Suit;
        to.cardInSlotMeldBy = verdict.meldKind;
    }
    if (to.SlotType == CardSlotType::Swap) {
        game_.sound().PlayAudioWithDelay(Audio::CardToCenter, 0.333f);
    }
    // The turn changes before the card is laid, so the new turn's entry sees the move made.
    if (verdict.turn == TurnEffect::Forced) {
        GiveTurnForForcedCard(card, to);
    } else if (verdict.turn == TurnEffect::Pass) {
        gm.ChangeTurns();
    }

    to.AddCard(&card);
    if (to.SlotType == CardSlotType::Center) {
        game_.sound().PlayAudioWithDelay(Audio::CardToCenter, 0.333f);
    } else if (IsMeld(to.SlotType)) {
        game_.sound().PlayAudioWithDelay(Audio::CardLocks, 0.333f);
        game_.events().Publish(MeldOffered{&to});
    }
    game_.events().Publish(CardPlayed{&card, from, to.SlotType});
    DoWeHaveAWinner();
    SplitMelds(SideId::Player);
    // Online, a meld of the opponent's that grew too long splits at once, as the other
    // device splits it as its own: a card it laid there, or one this side forced onto it.
    if (gm.IsOnline() && IsEnemyMeld(to.SlotType) && SplitMelds(SideId::Enemy)) {
        engine_.log.Line("TARABEL515: The opponent's meld grew too long and split");
    }
    // With the stock gone the last card on offer may be thrown away.
    if (Pile->Count() == 0 && Center->Count() > 0) Trash->OnLine();
    game_.events().Publish(
        MoveApplied{&card, from, to.SlotType, origin, verdict.turn != TurnEffect::None});
}

void Dealer::ForceMove(Card& card, CardSlot& to, MoveOrigin origin) {
    MoveVerdict verdict = CheckMove(card, to);
    if (!verdict.allowed) {
        engine_.log.Line(std::string("TARABEL515: a move this table refuses (") +
                         RefusalName(verdict.reason) + ") is laid as made: " + card.node().name() +
                         " --> " + Name(to.SlotType));
        const GameState state = game_.gameManager().gameState();
        const bool forced = (state == GameState::PlayersTurn && IsEnemyMeld(to.SlotType)) ||
                            (state == GameState::EnemysTurn && IsPlayerMeld(to.SlotType));
        verdict = MoveVerdict{.allowed = true, .meldKind = to.cardInSlotMeldBy};
        verdict.turn = forced                                ? TurnEffect::Forced
                       : to.SlotType == CardSlotType::Center ? TurnEffect::Pass
                                                             : TurnEffect::None;
        if (IsMeld(to.SlotType)) {
            FitsMeld(TableView::Of(*this), card.CardID, to.SlotType, &verdict.meldKind);
        }
    }
    if (verdict.reorder) return;
    ApplyMove(card, to, verdict, origin);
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
