/*
 * Turns enum values into names by using the number as an index into a table, with "?" for anything
 * out of range.
 */
#include "table/vocabulary.h"

#include <array>
#include <initializer_list>

namespace {

template <size_t N>
const char* Lookup(const std::array<const char*, N>& names, int32_t value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "?";
}

}  // namespace

const char* Name(CardSlotType t) {
    // The strings stand in the order of the enum's numbers, so PlayerHand, 9, finds the tenth. A
    // new value at the end needs its string here and a larger size; without them it shows as "?".
    static constexpr std::array<const char*, 18> names{
        "None",        "Init",      "InitLeftHand", "InitRightHand", "Ready",       "Pile",
        "Swap",        "Center",    "Trash",        "PlayerHand",    "PlayerMeld1", "PlayerMeld2",
        "PlayerMeld3", "EnemyHand", "EnemyMeld1",   "EnemyMeld2",    "EnemyMeld3",  "PileRevealed"};
    return Lookup(names, static_cast<int32_t>(t));
}

const char* Name(CardState s) {
    static constexpr std::array<const char*, 3> names{"Flying", "Enable", "Disabled"};
    return Lookup(names, static_cast<int32_t>(s));
}

const char* Name(GameState s) {
    static constexpr std::array<const char*, 14> names{
        "Idle",        "ShuffleCards", "Dealing",     "Swapping",   "SwappingDone",
        "FlipTheCoin", "PlayersTurn",  "EnemysTurn",  "PlayerWins", "EnemyWins",
        "NoWinner",    "GameFinished", "GameRematch", "Pause"};
    return Lookup(names, static_cast<int32_t>(s));
}
