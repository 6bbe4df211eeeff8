#pragma once
// The settings' own enumerations. Stored preferences use the names, never the numbers.
#include <cstdint>
#include <optional>
#include <string>

enum class LanguagesID : int32_t {
    es = 0,
    en = 1,
    pt = 2,
    fr = 3,
    it = 4,
    de = 5,
    ru = 6,
    zh = 7,
    ja = 8
};
inline constexpr int kLanguageCount = 9;

enum class DeckStyle : int32_t { SpanishDeck = 0, LegacyDeck = 1, EnglishDeck = 2 };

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

enum class TableColor : int32_t { Green = 0, Blue = 1, Red = 2 };

// How well the computer opponent plays: Easy is the greedy first opponent, Expert searches.
enum class ComputerLevel : int32_t { Easy = 0, Expert = 1 };
inline constexpr int kComputerLevelCount = 2;
// How loud the game's sounds play; Off plays none.
enum class SoundLevel : int32_t { Off = 0, Quiet = 1, Normal = 2, Loud = 3 };
// How quickly a local game's table moves: Normal, or Fast at about twice the speed.
enum class TablePace : int32_t { Normal = 0, Fast = 1 };

const char* Name(LanguagesID id);
const char* Name(TableColor color);
const char* Name(ComputerLevel level);
// The names are the persisted and shown forms (picture folders, clip names).
const char* Name(DeckStyle s);
const char* Name(Audio a);

// The deck style a stored name stands for; nothing for a name that is not one of the three.
std::optional<DeckStyle> DeckStyleNamed(const std::string& name);

// The colour a stored name stands for; nothing for a name that is not one of the three.
std::optional<TableColor> TableColorNamed(const std::string& name);

// The level a stored name ("Easy", "Expert") stands for; nothing for any other text.
std::optional<ComputerLevel> ComputerLevelNamed(const std::string& name);
const char* Name(SoundLevel level);  // "Off", "Quiet", "Normal", "Loud"
std::optional<SoundLevel> SoundLevelNamed(const std::string& name);
const char* Name(TablePace pace);  // "Normal", "Fast"
std::optional<TablePace> TablePaceNamed(const std::string& name);
// The mixer's gain for a level, 1 at Normal.
float SoundGain(SoundLevel level);
// How much quicker than Normal the table's time runs.
float PaceFactor(TablePace pace);
