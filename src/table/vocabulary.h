#pragma once
// The table's shared vocabulary: places, card states and facings, orders, meld kinds, deck
// styles, game phases, locations, turn owners and sound ids. The numeric values are fixed:
// online messages carry them as numbers.
#include <cstdint>
#include <optional>
#include <string>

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
enum class DeckStyle : int32_t { SpanishDeck = 0, LegacyDeck = 1, EnglishDeck = 2 };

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

enum class Audio : int32_t {
    DorvoKnocks = 0,
    Alert = 1,
    Break = 2,
    ButtonPush = 3,
    CardFlips = 4,
    CardFromSwap = 5,
    CardInHandFlip = 6,
    StartMeld = 7,
    CardLocks = 8,
    CardPile = 9,
    CardSlice = 10,
    CardSliceShort = 11,
    CardToCenter = 12,
    CardToHand = 13,
    DeckCollection = 14,
    DeckDrop1 = 15,
    DeckDrop2 = 16,
    DeckDrop3 = 17,
    DeckShuffle1 = 18,
    DeckShuffle2 = 19,
    DeckSpread = 20,
    HarpDown = 21,
    HarpUp = 22,
    NoWin = 23,
    PopLevel1 = 24,
    PopLevel2 = 25,
    PopLevel3 = 26,
    PumPumPum = 27,
    Serving16Cards = 28,
    SplashMelody = 29,
    WhistleOut = 30,
    YouWin = 31,
    SwordSlash = 32,
    SwordsCross = 33,
    Reflect = 34,
    ZIncomingMessage = 35,
    ZSendMessage = 36,
    ZSoftPop = 37,
};
inline constexpr int kAudioCount = 38;

// The names are the persisted and shown forms (picture folders, clip names, log lines).
const char* Name(CardSlotType t);
const char* Name(CardState s);
const char* Name(DeckStyle s);
const char* Name(GameState s);
const char* Name(Audio a);

// The deck style a stored name stands for; nothing for a name that is not one of the three.
std::optional<DeckStyle> DeckStyleNamed(const std::string& name);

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
