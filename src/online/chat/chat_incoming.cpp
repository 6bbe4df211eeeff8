// What the other player sends: a phrase in the bubble, an emoji, or the refusal.
#include <fmt/format.h>

#include "online/chat/chat_manager.h"
#include "online/chat/chat_words.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/language_manager.h"
#include "settings/sound_manager.h"
#include "table/game_manager.h"
#include "ui/fitted_text.h"

using platform::Ease;
using platform::Node;

namespace {

// The words shrink to fit this box, which is narrower than the bubble's 4.2 by 2.2 picture.
const ui::TextBox kBubbleText{3.6f, 1.3f, 0.5f, true};
constexpr float kEmojiSize = 1.9f;
// How much lower the bubble and emojis rest while the swap phase's arrows are up.
constexpr float kSwapDrop = 1.5f;

}  // namespace

float ChatManager::RestingY() const {
    const GameState state = game_.gameManager().gameState();
    // With a half height of 5 the node rests at 3.65, or at 2.15 while cards are being swapped.
    const float top = worldScreenHeight - 1.35f;
    const bool swapping = state == GameState::Swapping || state == GameState::SwappingDone;
    return swapping ? top - kSwapDrop : top;
}

void ChatManager::OnChatMessage(const platform::room::Value& value) {
    std::string why;
    const auto message = chat::ReadChatMessage(value, why);
    // A rejected value changes nothing on the screen: a bubble or emoji already showing stays up.
    if (!message) {
        ++droppedMessages;
        engine_.log.Line("TARABEL515: CHAT MANAGER: Dropped a chat message: " + why);
        return;
    }
    ShowMessage(*message);
}

void ChatManager::ShowMessage(const std::string& message) {
    if (message.find("CHAT") != std::string::npos) {
        const std::string text = game_.languageManager().GetWord(message);
        engine_.log.Line("TARABEL515: CHAT MANAGER: Show Text: " + text);
        ui::SetFittedText(IncomingTextMessage, text, kBubbleText);
        game_.sound().PlayAudioWithDelay(Audio::ZIncomingMessage, 0.5f);
        Node& bubble = IncomingBubbleTextMessage;
        // A phrase may arrive while the last one is still dropping or resting. Without the kill
        // the old lift would carry the new text away too early.
        engine_.tweens.Kill(bubble);
        bubble.localPosition.y = OffTopY();
        DropIn(bubble, 1.75f, {});
    } else if (message.find("EMOJI") != std::string::npos) {
        engine_.log.Line("TARABEL515: CHAT MANAGER: Show Emoji: " + message);
        if (nowShowingEmoji) {
            nowShowingEmoji->Destroy();
            nowShowingEmoji = nullptr;
        }
        game_.sound().PlayAudioWithDelay(Audio::ZIncomingMessage, 0.5f);
        // The name becomes a node name and a picture path below, so it must be on the fixed list.
        if (!chat::IsEmojiName(message)) return;
        Node& emoji = IncomingEmojiPanel.AddChild(message);
        emoji.sprite =
            platform::Sprite{.picture = "Chat/" + message, .size = {kEmojiSize, kEmojiSize, 0}};
        emoji.localPosition = {0, OffTopY(), 0};
        nowShowingEmoji = &emoji;
        DropIn(emoji, 2.1f, [this, &emoji] {
            // A newer emoji may have taken the pointer by now, and then it must be left alone.
            if (nowShowingEmoji == &emoji) nowShowingEmoji = nullptr;
            // Not from inside the emoji's own tween.
            engine_.tweens.DelayedCall(IncomingEmojiPanel, 0, [life = emoji.LifeToken(), &emoji] {
                // The call hangs on the panel, so it can outlive the emoji; the token tells
                // whether the node is still there to destroy.
                if (!life.expired()) emoji.Destroy();
            });
        });
    }
}

// RestingY is read once at the start, so a phase change during the hold does not shift the node.
// The lift is made when the drop completes. A phrase takes 0.75 + 1.75 + 0.75 = 3.25 seconds, an
// emoji 3.6.
void ChatManager::DropIn(Node& node, float hold, std::function<void()> then) {
    engine_.tweens.LocalMoveY(node, RestingY(), 0.75f)
        .SetEase(Ease::OutSine)
        .OnComplete([this, &node, hold, then = std::move(then)] {
            platform::Tween lift = engine_.tweens.LocalMoveY(node, OffTopY(), 0.75f)
                                       .SetDelay(hold)
                                       .SetEase(Ease::InBack);
            if (then) lift.OnComplete(then);
        });
}

// Either player's refusal takes the panel and the button away. The phrase is shown for the other
// player's refusal alone, since this player's own is no news here.
void ChatManager::MuteChat(bool isMine) {
    CloseChat(false);
    HideButton(0);
    engine_.log.Line(fmt::format("TARABEL515: MuteChat: isMine={}=", isMine ? "True" : "False"));
    if (!isMine) ShowMessage(std::string(chat::kNoChat));
}
