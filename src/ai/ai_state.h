#pragma once
// The computer player's vocabulary: the states of its machine and the side it plays. The
// numeric values are fixed (they are shown and logged as numbers).
#include <cstdint>

enum class AiState : int32_t {
    Idle = 0,
    Swap = 1,
    SortCards = 2,
    AddCardToSwap = 3,
    IsAiTurn = 4,
    AiWasForced = 5,
    CardInCenter = 6,
    CardInPile = 7,
    MakeMeld = 8,
    KeepAdding = 9,
    SplitMelds = 10,
    JoinToMeld = 11,
    NoNoNoTakeIt = 12,
    TryCardInPile = 13,
    ComboMelds = 14,
    Hand4or3Cards = 15,
    PayCard = 16,
    ForceCard = 17,
    AddToCenter = 18,
    EndTurn = 19,
    AiWins = 20,
    TrashGame = 21,
};
inline constexpr int kAiStateCount = 22;

// The enemy sits at the top of the screen, the player at the bottom.
enum class AiSide : int32_t { ENEMY = 0, PLAYER = 1 };

const char* Name(AiState s);
