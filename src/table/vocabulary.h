#pragma once
// The table's shared vocabulary: places, card states and facings, orders, meld kinds, deck
// styles, game phases, locations, turn owners and sound ids. The numeric values are fixed:
// online messages carry them as numbers.
#include <cstdint>
#include <optional>
#include <string>

#include "settings/settings_vocabulary.h"

enum class CardSlotType : int32_t {
    None = 0,
    Init = 1,
    InitLeftHand = 2,
    InitRightHand = 3,
    Ready = 4,
    Pile = 5,
    Swap = 6,
    Center = 7,
    Trash = 8,
    PlayerHand = 9,
    PlayerMeld1 = 10,
    PlayerMeld2 = 11,
    PlayerMeld3 = 12,
    EnemyHand = 13,
    EnemyMeld1 = 14,
    EnemyMeld2 = 15,
    EnemyMeld3 = 16,
    PileRevealed = 17,
};

enum class CardState : int32_t { Flying = 0, Enable = 1, Disabled = 2 };
enum class CardFacing : int32_t { Up = 0, Down = 1 };
enum class SortBy : int32_t { PositionX = 0, Suit = 1, Rank = 2 };
enum class MeldBy : int32_t { NA = 0, Suit = 1, Rank = 2 };

enum class GameState : int32_t {
    Idle = 0,
    ShuffleCards = 1,
    Dealing = 2,
    Swapping = 3,
    SwappingDone = 4,
    FlipTheCoin = 5,
    PlayersTurn = 6,
    EnemysTurn = 7,
    PlayerWins = 8,
    EnemyWins = 9,
    NoWinner = 10,
    GameFinished = 11,
    GameRematch = 12,
    Pause = 13,
};

enum class GameLocation : int32_t { Local = 0, OnLine = 1 };
enum class TurnState : int32_t { Nobody = 0, Player = 1, Enemy = 2 };

// The names are the persisted and shown forms (picture folders, clip names, log lines).
const char* Name(CardSlotType t);
const char* Name(CardState s);
const char* Name(GameState s);

// *During a turn*: the player's or the opponent's turn.
inline bool IsDuringATurn(GameState s) {
    return s == GameState::PlayersTurn || s == GameState::EnemysTurn;
}
inline bool IsHand(CardSlotType t) {
    return t == CardSlotType::PlayerHand || t == CardSlotType::EnemyHand;
}
inline bool IsPlayerMeld(CardSlotType t) {
    return t >= CardSlotType::PlayerMeld1 && t <= CardSlotType::PlayerMeld3;
}
inline bool IsEnemyMeld(CardSlotType t) {
    return t >= CardSlotType::EnemyMeld1 && t <= CardSlotType::EnemyMeld3;
}
inline bool IsMeld(CardSlotType t) {
    return IsPlayerMeld(t) || IsEnemyMeld(t);
}
inline bool IsPlayerSide(CardSlotType t) {
    return t >= CardSlotType::PlayerHand && t <= CardSlotType::PlayerMeld3;
}
inline bool IsEnemySide(CardSlotType t) {
    return t >= CardSlotType::EnemyHand && t <= CardSlotType::EnemyMeld3;
}
