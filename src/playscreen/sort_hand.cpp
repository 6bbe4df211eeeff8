/*
 * Turns a button's owner name into a toggle on the dealer, which does the sorting; an empty name
 * toggles the opponent's hand.
 */
#include "playscreen/sort_hand.h"

#include <algorithm>
#include <cctype>

#include "playscreen/play_context.h"
#include "table/dealer.h"

void SortHand::DoSortHand(const std::string& owner) {
    std::string lower = owner;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "player") {
        game_.dealer().ToggleSortPlayerHand();
    } else {
        game_.dealer().ToggleSortEnemyHand();
    }
}
