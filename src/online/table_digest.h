#pragma once
// The table from the room owner's side, so the two devices of a room see the same thing: the
// guest's own side is the owner's opponent side. The places, in a fixed order: stock, revealed
// stock, centre, trash, the owner's hand and melds 1-3, the guest's hand and melds 1-3. The
// digest hashes them; hands count as sets (their order is each player's own), every other
// place in its order.
#include <cstdint>
#include <string>
#include <vector>

class Dealer;
class Deck;

namespace online {

inline constexpr int kTablePlaces = 12;
using TablePlaces = std::vector<std::vector<int32_t>>;  // kTablePlaces lists of card ids

TablePlaces PlacesOf(const Dealer& dealer, bool roomOwner);
uint64_t TableDigest(const Dealer& dealer, bool roomOwner);
uint64_t TableDigest(const TablePlaces& places);
// Lays this table's cards out as `places` says (the room owner's side, as PlacesOf gives it):
// the cards that are elsewhere go to their place at once, a card that changes place is turned
// as its new place shows it (face down in the stock and the opponent's hand), the melds take
// their kind anew. False, changing nothing, when `places` does not hold every card once.
bool TakePlaces(Dealer& dealer, const Deck& deck, const TablePlaces& places, bool roomOwner);
// One line for a log: the places' card ids, places parted by '|'.
std::string PlacesLine(const TablePlaces& places);

}  // namespace online
