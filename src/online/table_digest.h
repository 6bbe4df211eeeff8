#pragma once
// A hash of every place's cards from the room owner's side, so the two devices of a room get
// the same number for the same table: the guest's own side is the owner's opponent side.
// Hands count as sets (their order is each player's own); every other place in its order.
#include <cstdint>

class Dealer;

namespace online {

uint64_t TableDigest(const Dealer& dealer, bool roomOwner);

}  // namespace online
