/*
 * Answers rule questions about one hand and its three melds by counting cards in the places it
 * points to. It keeps no counts of its own, so each answer reflects the slots at that moment, and
 * the slots must outlive it.
 */
#include "table/side.h"

#include <algorithm>

#include "table/card_slot.h"

bool IsIncompleteMeld(const CardSlot& meld) {
    return meld.Count() > 0 && meld.Count() < 3;
}

std::optional<SideId> SideOfPlace(CardSlotType type) {
    switch (type) {
        case CardSlotType::PlayerHand:
        case CardSlotType::PlayerMeld1:
        case CardSlotType::PlayerMeld2:
        case CardSlotType::PlayerMeld3:
            return SideId::Player;
        case CardSlotType::EnemyHand:
        case CardSlotType::EnemyMeld1:
        case CardSlotType::EnemyMeld2:
        case CardSlotType::EnemyMeld3:
            return SideId::Enemy;
        default:
            return std::nullopt;
    }
}

Side::Side(SideId id, CardSlot& hand, CardSlot& meld1, CardSlot& meld2, CardSlot& meld3)
    : id_(id), hand_(&hand), melds_{&meld1, &meld2, &meld3} {}

int32_t Side::Total() const {
    int32_t n = hand_->Count();
    for (const CardSlot* meld : melds_) n += meld->Count();
    return n;
}

bool Side::AtLimit() const {
    // If MaxNumberOfCards is 9, a hand of 7 with one meld of 3 makes 10 and is at the limit; 11 is
    // not, as the test is for equality.
    return Total() == hand_->MaxNumberOfCards + 1;
}

bool Side::MeldsIncomplete() const {
    return FirstIncompleteMeld() != nullptr;
}

CardSlot* Side::FirstIncompleteMeld() const {
    for (CardSlot* meld : melds_) {
        if (IsIncompleteMeld(*meld)) return meld;
    }
    return nullptr;
}

bool Side::Holds(const CardSlot* place) const {
    return place == hand_ || IsMeld(place);
}

bool Side::IsMeld(const CardSlot* place) const {
    return std::find(melds_.begin(), melds_.end(), place) != melds_.end();
}
