/*
 * Turns the table into lists of card ids in one order shared by both devices, hashes such lists,
 * and lays the table out from them. SlotsOf sets that order for reading and writing alike, so
 * PlacesOf and TakePlaces mean the same place by the same index. A change to it must be matched in
 * IsHandPlace and on both devices, or equal tables give different digests.
 */
#include "online/table_digest.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <utility>

#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"

namespace online {

namespace {

// Folds in the four bytes, lowest first, by shifts, so the result does not depend on a device's
// byte order. The product wraps at 64 bits.
uint64_t Fnv(uint64_t h, int32_t v) {
    for (int i = 0; i < 4; ++i) {
        h ^= uint8_t(uint32_t(v) >> (8 * i));
        h *= 1099511628211ull;
    }
    return h;
}

bool IsHandPlace(size_t index) {
    return index == 4 || index == 8;
}

// This table's slots in the places' order.
std::vector<CardSlot*> SlotsOf(const Dealer& d, bool roomOwner) {
    std::vector<CardSlot*> owner{d.PlayerHand, d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3};
    std::vector<CardSlot*> guest{d.EnemyHand, d.EnemyMeld1, d.EnemyMeld2, d.EnemyMeld3};
    // On the guest's device PlayerHand thus lands at index 8 and EnemyHand at 4.
    if (!roomOwner) std::swap(owner, guest);
    std::vector<CardSlot*> slots{d.Pile, d.PileRevealed, d.Center, d.Trash};
    slots.insert(slots.end(), owner.begin(), owner.end());
    slots.insert(slots.end(), guest.begin(), guest.end());
    return slots;
}

}  // namespace

TablePlaces PlacesOf(const Dealer& d, bool roomOwner) {
    TablePlaces places;
    for (const CardSlot* slot : SlotsOf(d, roomOwner)) {
        std::vector<int32_t> ids;
        for (const Card* c : slot->CardsList) ids.push_back(c->CardID);
        places.push_back(std::move(ids));
    }
    return places;
}

uint64_t TableDigest(const TablePlaces& places) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < places.size(); ++i) {
        std::vector<int32_t> ids = places[i];
        if (IsHandPlace(i)) std::sort(ids.begin(), ids.end());
        for (int32_t id : ids) h = Fnv(h, id);
        // Without the mark, {1,2},{} and {1},{2} would hash alike.
        h = Fnv(h, -1);  // the end of a place
    }
    return h;
}

uint64_t TableDigest(const Dealer& d, bool roomOwner) {
    return TableDigest(PlacesOf(d, roomOwner));
}

bool TakePlaces(Dealer& d, const Deck& deck, const TablePlaces& places, bool roomOwner) {
    const std::vector<CardSlot*> slots = SlotsOf(d, roomOwner);
    if (places.size() != slots.size()) return false;
    std::vector<Card*> cards;
    for (const auto& place : places) {
        for (int32_t id : place) {
            Card* card = deck.GetCardWithID(id);
            if (!card || std::find(cards.begin(), cards.end(), card) != cards.end()) return false;
            cards.push_back(card);
        }
    }
    // No id came twice, so an equal count means every card is placed. Nothing has been moved up to
    // here.
    if (cards.size() != deck.CardsList.size()) return false;
    for (size_t i = 0; i < slots.size(); ++i) {
        CardSlot& slot = *slots[i];
        std::vector<int32_t> have, want = places[i];
        for (const Card* c : slot.CardsList) have.push_back(c->CardID);
        if (IsHandPlace(i)) {
            std::sort(have.begin(), have.end());
            std::sort(want.begin(), want.end());
        }
        // A hand that differs only in order is left as its player arranged it.
        if (have == want) continue;
        const bool faceDown = &slot == d.Pile || &slot == d.EnemyHand;
        // Surplus cards need no step here: each is missing from its own place, whose turn adds it
        // there.
        for (int32_t id : places[i]) {
            Card* card = deck.GetCardWithID(id);
            // Read before AddCard puts the card in this slot; a card that stays keeps its facing.
            const bool moved = card->parentSlot != &slot;
            slot.AddCard(card);
            const CardFacing facing = faceDown ? CardFacing::Down : CardFacing::Up;
            if (moved && card->Facing != facing) card->Flip(facing, 0, false, 0, 0);
        }
    }
    for (CardSlot* slot : slots) {
        if (!IsMeld(slot->SlotType)) continue;
        // The kind is settled from two cards, so a shorter meld has none.
        if (slot->Count() < 2) {
            slot->cardInSlotMeldBy = MeldBy::NA;
        } else {
            slot->SettleMeldKindFromFirstTwo();
        }
        slot->UpdateCardsStatInMeld();
    }
    return true;
}

std::string PlacesLine(const TablePlaces& places) {
    std::vector<std::string> parts;
    for (const auto& p : places) parts.push_back(fmt::format("{}", fmt::join(p, ",")));
    return fmt::format("{}", fmt::join(parts, " | "));
}

}  // namespace online
