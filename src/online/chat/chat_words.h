#pragma once
// What the chat can carry: a phrase key of the word table (a key with "CHAT"; the receiver
// shows it in its own language) or the name of one of our emojis (a name with "EMOJI"). The
// chat never carries free text, so anything else that arrives is dropped with a reason.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/room/value.h"

namespace chat {

// The refusal: picking it closes the chat for both players for the rest of the room's life.
inline constexpr std::string_view kNoChat = "_CHAT_NO_CHAT_";

// The phrase buttons, left to right; the refusal comes last.
inline constexpr std::array<std::string_view, 16> kPhraseKeys{
    "_CHAT_HELLO_",    "_CHAT_GOOD_LUCK_", "_CHAT_WELL_PLAYED_", "_CHAT_THINKING_",
    "_CHAT_HURRY_UP_", "_CHAT_OOPS_",      "_CHAT_NICE_MELD_",   "_CHAT_THANKS_",
    "_CHAT_SORRY_",    "_CHAT_WOW_",       "_CHAT_LUCKY_",       "_CHAT_ALMOST_",
    "_CHAT_REMATCH_",  "_CHAT_GOOD_GAME_", "_CHAT_BYE_",         kNoChat};

// The emoji buttons, left to right; each is drawn by the picture "Chat/<name>".
inline constexpr std::array<std::string_view, 12> kEmojiNames{
    "EMOJI_HAPPY", "EMOJI_LAUGHING", "EMOJI_SURPRISED", "EMOJI_ANGRY",
    "EMOJI_SAD",   "EMOJI_THINKING", "EMOJI_THUMBSUP",  "EMOJI_CLAPPING",
    "EMOJI_HEART", "EMOJI_FIRE",     "EMOJI_CROWN",     "EMOJI_WAVING"};

// The longest value a chat message may have.
inline constexpr size_t kMaxMessageLength = 64;

// A button's phrase key or emoji name: its object name with every `marker` ("Button" for a
// phrase, "Button_" for an emoji) taken out.
std::string KeyOfButton(std::string name, std::string_view marker);

bool IsPhraseKey(std::string_view text);
bool IsEmojiName(std::string_view text);

// A received chat value, checked: the phrase key or emoji name it carries, or nothing with
// `why` saying what was wrong (not a text, too long, neither a known phrase nor emoji).
std::optional<std::string> ReadChatMessage(const platform::room::Value& value, std::string& why);

}  // namespace chat
