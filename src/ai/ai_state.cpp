/*
 * Maps an AiState to its printable name through a table indexed by the enum's value.
 */
#include "ai/ai_state.h"

#include <array>

const char* Name(AiState s) {
    // The order must follow the enum's values.
    static constexpr std::array<const char*, kAiStateCount> names{
        "Idle",         "Swap",          "SortCards",  "AddCardToSwap", "IsAiTurn",   "AiWasForced",
        "CardInCenter", "CardInPile",    "MakeMeld",   "KeepAdding",    "SplitMelds", "JoinToMeld",
        "NoNoNoTakeIt", "TryCardInPile", "ComboMelds", "Hand4or3Cards", "PayCard",    "ForceCard",
        "AddToCenter",  "EndTurn",       "AiWins",     "TrashGame"};
    // A cast can give any integer: 21 yields "TrashGame", 22 or -1 yields "?".
    const auto i = static_cast<int32_t>(s);
    return i >= 0 && i < kAiStateCount ? names[i] : "?";
}
