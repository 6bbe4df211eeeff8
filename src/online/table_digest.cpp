#include "online/table_digest.h"

#include <algorithm>
#include <utility>
#include <vector>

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

}  // namespace

uint64_t TableDigest(const Dealer& d, bool roomOwner) {
    std::vector<const CardSlot*> owner{d.PlayerHand, d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3};
    std::vector<const CardSlot*> guest{d.EnemyHand, d.EnemyMeld1, d.EnemyMeld2, d.EnemyMeld3};
    if (!roomOwner) std::swap(owner, guest);
    std::vector<const CardSlot*> places{d.Pile, d.PileRevealed, d.Center, d.Trash};
    places.insert(places.end(), owner.begin(), owner.end());
    places.insert(places.end(), guest.begin(), guest.end());
    uint64_t h = 14695981039346656037ull;
    for (const CardSlot* place : places) {
        std::vector<int32_t> ids;
        for (const Card* c : place->CardsList) ids.push_back(c->CardID);
        if (place == d.PlayerHand || place == d.EnemyHand) std::sort(ids.begin(), ids.end());
        for (int32_t id : ids) h = Fnv(h, id);
        h = Fnv(h, -1);  // the end of a place
    }
    return h;
}

}  // namespace online
