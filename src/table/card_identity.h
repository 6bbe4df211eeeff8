#pragma once
// Who a card is: its id from suit position and rank, its picture paths, the online form of
// its id, and the seven fixed id lists from which same-suit neighbours are found. Ranks run
// 1 to 10 in each suit and a run never wraps from 10 back to 1.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kRanksPerSuit = 10;
inline constexpr int32_t kSuitCount = 4;
inline constexpr int32_t kDeckSize = kRanksPerSuit * kSuitCount;

// Card id = 10 x (3 - suit position) + rank: suit position 3 holds ids 1..10, position 0
// holds ids 31..40.
constexpr int32_t CardIdFor(int32_t suitPosition, int32_t rank) {
    return kRanksPerSuit * (kSuitCount - 1 - suitPosition) + rank;
}
constexpr int32_t RankOfCardId(int32_t id) {
    return (id - 1) % kRanksPerSuit + 1;
}
constexpr int32_t SuitPositionOfCardId(int32_t id) {
    return kSuitCount - 1 - (id - 1) / kRanksPerSuit;
}

// The online deck order writes a card as id - 1 (0..39).
constexpr int32_t CardIdToOnlineValue(int32_t id) {
    return id - 1;
}
constexpr int32_t OnlineValueToCardId(int32_t value) {
    return value + 1;
}

// "CardSprites/<style>/<suit><rank as two digits>", e.g. CardSprites/SpanishDeck/Oros07.
std::string CardPicturePath(const std::string& style, const std::string& suit, int32_t rank);
inline constexpr const char* kCardBackPicture = "CardSprites/CardBackStyle/CardBack";
// The back that stands out on the table colour ("Green", "Blue", "Red"): crimson on green,
// amber on blue, teal on red.
const char* CardBackPicture(const std::string& tableColor);

// The seven neighbour lists. Each holds, for every suit, the ids whose rank lies in a range;
// membership says that the card at a given offset exists in the same suit.
enum class NeighbourList {
    NextUp,     // ranks 1..9: +1 exists
    NextDown,   // ranks 2..10: -1 exists
    TwoUp,      // ranks 1..8: +1 and +2 exist
    TwoDown,    // ranks 3..10: -1 and -2 exist
    ThreeUp,    // ranks 1..7: +3 exists
    ThreeDown,  // ranks 4..10: -3 exists
    Around,     // ranks 2..9: -1 and +1 exist
};

// The ids of a list in ascending order (36, 36, 32, 32, 28, 28 or 32 of them).
const std::vector<int32_t>& NeighbourIds(NeighbourList list);
bool InNeighbourList(NeighbourList list, int32_t id);
