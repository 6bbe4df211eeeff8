/*
 * Turns button names back into chat keys and checks received values against the fixed lists of
 * phrases and emojis.
 */
#include "online/chat/chat_words.h"

#include <fmt/format.h>

#include <algorithm>

namespace chat {

std::string KeyOfButton(std::string name, std::string_view marker) {
    // The search restarts from the front after a removal. The marker must not be empty: it would
    // be found forever while the name never shrank.
    for (size_t at = name.find(marker); at != std::string::npos; at = name.find(marker)) {
        name.erase(at, marker.size());
    }
    return name;
}

bool IsPhraseKey(std::string_view text) {
    return std::find(kPhraseKeys.begin(), kPhraseKeys.end(), text) != kPhraseKeys.end();
}

bool IsEmojiName(std::string_view text) {
    return std::find(kEmojiNames.begin(), kEmojiNames.end(), text) != kEmojiNames.end();
}

std::optional<std::string> ReadChatMessage(const platform::room::Value& value, std::string& why) {
    if (!value.IsString()) {
        why = "not a text";
        return std::nullopt;
    }
    const std::string& text = value.AsString();
    // Length is checked first, so a rejected text copied into `why` below has at most 64 bytes.
    if (text.size() > kMaxMessageLength) {
        why = fmt::format("{} bytes long, more than {}", text.size(), kMaxMessageLength);
        return std::nullopt;
    }
    if (!IsPhraseKey(text) && !IsEmojiName(text)) {
        why = "neither a phrase nor an emoji: " + text;
        return std::nullopt;
    }
    return text;
}

}  // namespace chat
