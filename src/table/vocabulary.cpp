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

const char* Name(GameState s) {
    static constexpr std::array<const char*, 14> names{
        "Idle",        "ShuffleCards", "Dealing",     "Swapping",   "SwappingDone",
        "FlipTheCoin", "PlayersTurn",  "EnemysTurn",  "PlayerWins", "EnemyWins",
        "NoWinner",    "GameFinished", "GameRematch", "Pause"};
    return Lookup(names, static_cast<int32_t>(s));
}

const char* Name(Audio a) {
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
