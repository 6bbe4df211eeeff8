#pragma once
// One side of the table: a hand and its three melds, and what the rules ask of them. The
// dealer holds one for the player and one for the opponent (dealer.side(SideId::Player)).
#include <array>
#include <cstdint>
#include <optional>

#include "table/vocabulary.h"

class CardSlot;

enum class SideId : int32_t { Player = 0, Enemy = 1 };

inline SideId Other(SideId id) {
    return id == SideId::Player ? SideId::Enemy : SideId::Player;
}
// The side a place belongs to; nothing for the shared places (stock, centre, trash, ...).
std::optional<SideId> SideOfPlace(CardSlotType type);
// A meld of one or two cards: started and not yet complete.
bool IsIncompleteMeld(const CardSlot& meld);

class Side {
  public:
    Side(SideId id, CardSlot& hand, CardSlot& meld1, CardSlot& meld2, CardSlot& meld3);

    SideId Id() const { return id_; }
    CardSlot& Hand() const { return *hand_; }
    const std::array<CardSlot*, 3>& Melds() const { return melds_; }

    // Cards in the hand and the melds.
    int32_t Total() const;
    // Exactly one card more than a hand was dealt: every card a side may hold.
    bool AtLimit() const;
    // Some meld holds one or two cards.
    bool MeldsIncomplete() const;
    // The first meld holding one or two cards, or null.
    CardSlot* FirstIncompleteMeld() const;
    // The place is this side's hand or one of its melds.
    bool Holds(const CardSlot* place) const;
    bool IsMeld(const CardSlot* place) const;

  private:
    SideId id_;
    CardSlot* hand_;
    std::array<CardSlot*, 3> melds_;
};
