#include "online/table_digest.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <utility>

#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"

namespace online {

namespace {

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

}  // namespace

TablePlaces PlacesOf(const Dealer& d, bool roomOwner) {
    std::vector<const CardSlot*> owner{d.PlayerHand, d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3};
    std::vector<const CardSlot*> guest{d.EnemyHand, d.EnemyMeld1, d.EnemyMeld2, d.EnemyMeld3};
    if (!roomOwner) std::swap(owner, guest);
    std::vector<const CardSlot*> slots{d.Pile, d.PileRevealed, d.Center, d.Trash};
    slots.insert(slots.end(), owner.begin(), owner.end());
    slots.insert(slots.end(), guest.begin(), guest.end());
    TablePlaces places;
    for (const CardSlot* slot : slots) {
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
        h = Fnv(h, -1);  // the end of a place
    }
    return h;
}

uint64_t TableDigest(const Dealer& d, bool roomOwner) {
    return TableDigest(PlacesOf(d, roomOwner));
}

std::string PlacesLine(const TablePlaces& places) {
    std::vector<std::string> parts;
    for (const auto& p : places) parts.push_back(fmt::format("{}", fmt::join(p, ",")));
    return fmt::format("{}", fmt::join(parts, " | "));
}

}  // namespace online
