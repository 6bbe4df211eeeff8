/*
 * Turns the settings' enumerations into their texts and back, and gives sound levels and paces
 * their numbers. Each lookup by name tries its enumerators in turn and compares with what Name
 * returns, so both directions share one spelling. The match is exact, case included, and a text
 * that fits none gives nullopt, leaving the choice of a fallback to the caller. Name arrays are
 * indexed by enumerator value, so their order must follow the enumerations in the header.
 */
#include "settings/settings_vocabulary.h"

#include <array>
#include <initializer_list>

namespace {

template <size_t N>
const char* Lookup(const std::array<const char*, N>& names, int32_t value) {
    // A value outside the array gives "?" instead of a read past its end: with three names, 2
    // gives the last one and 3 gives "?".
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "?";
}

}  // namespace

const char* Name(LanguagesID id) {
    static constexpr std::array<const char*, kLanguageCount> names{"es", "en", "pt", "fr", "it",
                                                                   "de", "ru", "zh", "ja"};
    const auto i = static_cast<int32_t>(id);
    return i >= 0 && i < kLanguageCount ? names[i] : "?";
}

const char* Name(TableColor color) {
    static constexpr std::array<const char*, 3> names{"Green", "Blue", "Red"};
    const auto i = static_cast<int32_t>(color);
    return i >= 0 && i < 3 ? names[i] : "?";
}

// Only the three real colours are tried, so the "?" that Name gives for a bad value does not turn
// into a colour.
std::optional<TableColor> TableColorNamed(const std::string& name) {
    for (TableColor c : {TableColor::Green, TableColor::Blue, TableColor::Red}) {
        if (name == Name(c)) return c;
    }
    return std::nullopt;
}

// Any value but Expert is named "Easy", so there is no "?" for this type.
const char* Name(ComputerLevel level) {
    return level == ComputerLevel::Expert ? "Expert" : "Easy";
}

std::optional<ComputerLevel> ComputerLevelNamed(const std::string& name) {
    for (ComputerLevel l : {ComputerLevel::Easy, ComputerLevel::Expert}) {
        if (name == Name(l)) return l;
    }
    return std::nullopt;
}

const char* Name(SoundLevel level) {
    static constexpr std::array<const char*, 4> names{"Off", "Quiet", "Normal", "Loud"};
    return names[static_cast<size_t>(level)];
}

std::optional<SoundLevel> SoundLevelNamed(const std::string& name) {
    for (SoundLevel l :
         {SoundLevel::Off, SoundLevel::Quiet, SoundLevel::Normal, SoundLevel::Loud}) {
        if (name == Name(l)) return l;
    }
    return std::nullopt;
}

const char* Name(TablePace pace) {
    return pace == TablePace::Fast ? "Fast" : "Normal";
}

std::optional<TablePace> TablePaceNamed(const std::string& name) {
    for (TablePace p : {TablePace::Normal, TablePace::Fast}) {
        if (name == Name(p)) return p;
    }
    return std::nullopt;
}

float SoundGain(SoundLevel level) {
    switch (level) {
        // Sound_Manager::Play does not set the gain when the level is Off, so this 0 does not
        // reach the mixer from there.
        case SoundLevel::Off:
            return 0;
        case SoundLevel::Quiet:
            return 0.35f;
        case SoundLevel::Loud:
            return 1.8f;  // the limiter keeps many loud sounds at once from clipping
        // Normal lands here, as would a value that is none of the four.
        default:
            return 1;
    }
}

float PaceFactor(TablePace pace) {
    return pace == TablePace::Fast ? 2.0f : 1.0f;
}

const char* Name(DeckStyle s) {
    static constexpr std::array<const char*, 3> names{"SpanishDeck", "LegacyDeck", "EnglishDeck"};
    return Lookup(names, static_cast<int32_t>(s));
}

std::optional<DeckStyle> DeckStyleNamed(const std::string& name) {
    for (DeckStyle s : {DeckStyle::SpanishDeck, DeckStyle::LegacyDeck, DeckStyle::EnglishDeck}) {
        if (name == Name(s)) return s;
    }
    return std::nullopt;
}

const char* Name(Audio a) {
    // The order must match the values of Audio, from "DorvoKnocks" at 0 to "ZSoftPop" at 37,
    // because Sound_Manager finds clips by these names. A name too many does not compile, but one
    // too few would leave a null pointer in the last place.
    static constexpr std::array<const char*, kAudioCount> names{
        "DorvoKnocks",      "Alert",          "Break",        "ButtonPush",     "CardFlips",
        "CardFromSwap",     "CardInHandFlip", "StartMeld",    "CardLocks",      "CardPile",
        "CardSlice",        "CardSliceShort", "CardToCenter", "CardToHand",     "DeckCollection",
        "DeckDrop1",        "DeckDrop2",      "DeckDrop3",    "DeckShuffle1",   "DeckShuffle2",
        "DeckSpread",       "HarpDown",       "HarpUp",       "NoWin",          "PopLevel1",
        "PopLevel2",        "PopLevel3",      "PumPumPum",    "Serving16Cards", "SplashMelody",
        "WhistleOut",       "YouWin",         "SwordSlash",   "SwordsCross",    "Reflect",
        "ZIncomingMessage", "ZSendMessage",   "ZSoftPop"};
    return Lookup(names, static_cast<int32_t>(a));
}
