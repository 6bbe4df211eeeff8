#pragma once
// The game's messages as room properties: their keys, and readers that check a received value
// before anything acts on it. A reader answers nothing and says why when the value is not what
// the other device should have sent (a card id outside 1..40, a place outside the table, a
// missing field, a value of another type), so a broken message is logged and dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/room/value.h"
#include "table/vocabulary.h"

namespace online {

namespace keys {
inline constexpr const char* ShuffledCardsIDs = "shuffledCardsIDs";
inline constexpr const char* PlayersReadyToChat = "PlayersReadyToChat";
inline constexpr const char* CardMoved = "CardMoved";
inline constexpr const char* PlayerSortCardInHand = "PlayerSortCardInHand";
inline constexpr const char* TopPileCardFlipped = "TopPileCardFlipped";
inline constexpr const char* UndoMeld = "UndoMeld";
inline constexpr const char* GoodBye = "GoodBye";
inline constexpr const char* KnockKnockKnock = "KnockKnockKnock";
inline constexpr const char* TablePlaces = "TablePlaces";
inline constexpr const char* SortCards = "SortCards";
inline constexpr const char* DoNotWantToChat = "DoNotWantToChat";
inline constexpr const char* ChatMessagePrefix = "ChatMessage_isMaster_";
inline constexpr const char* WannaRematch = "WannaRematch_isMaster";
inline constexpr const char* PlayingFrom = "PlayingFrom";
inline constexpr const char* CodeKey = "C0";
}  // namespace keys

struct CardMove {
    int32_t actor = 0;
    int32_t cardID = 0;
    CardSlotType slot = CardSlotType::None;
    // The sender's table right after the move, as online::TableDigest gives it in 16 hex
    // digits; empty when the sender sent none.
    std::string digest;
    // The sender's count of its game messages in the room, from 1 (0: none written).
    int32_t number = 0;
    // The room owner's places after a move that ends its turn (see Places); empty otherwise.
    std::vector<std::vector<int32_t>> places;
};

// The room owner's table, which the guest takes as it is when the two tables differ: every
// place's card ids from the owner's side, in online::PlacesOf's order.
struct Places {
    int32_t actor = 0;
    int32_t number = 0;
    std::vector<std::vector<int32_t>> places;
};

// A numbered game message with nothing more to say: a stock card turned up, a meld taken back,
// a knock.
struct Signal {
    int32_t actor = 0;
    int32_t number = 0;
};

struct HandSort {
    bool isMaster = false;
    int32_t cardID = 0;
    float dropX = 0;
};

struct PlayingFrom {
    std::string userName;  // empty when the table holds none
    bool hasUserName = false;
    int32_t actor = 0;
    std::string isoCode;
};

platform::room::Value WriteCardMove(const CardMove& move);
platform::room::Value WriteHandSort(const HandSort& sort);
platform::room::Value WritePlayingFrom(const PlayingFrom& from);
platform::room::Value WriteSignal(const Signal& signal);
platform::room::Value WritePlaces(const Places& places);

// Each answers the message, or nothing with `why` saying what was wrong.
std::optional<CardMove> ReadCardMove(const platform::room::Value& value, std::string& why);
std::optional<HandSort> ReadHandSort(const platform::room::Value& value, std::string& why);
std::optional<PlayingFrom> ReadPlayingFrom(const platform::room::Value& value, std::string& why);
std::optional<Signal> ReadSignal(const platform::room::Value& value, std::string& why);
std::optional<Places> ReadPlaces(const platform::room::Value& value, std::string& why);
// The keys whose messages are numbered and applied in their sender's order.
bool IsNumbered(const std::string& key);
// A stock order: the 40 values 0..39, each once.
std::optional<std::vector<int32_t>> ReadShuffledOrder(const platform::room::Value& value,
                                                      std::string& why);

}  // namespace online
