// The chat button, the panel, and sending a phrase or an emoji.
#include "online/chat/chat_manager.h"

#include "online/chat/chat_words.h"
#include "online/client_to_server.h"
#include "online/network_manager.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/sound_manager.h"
#include "table/game_manager.h"

using platform::Ease;
using platform::Node;

bool ChatManager::RoomReady() const {
    return network_.IsRoomReadyToChat();
}

// Judged by the blocker, so it stays true through a closing fade until Block(false) runs, and
// Escape still goes to the panel meanwhile.
bool ChatManager::PanelOpen() const {
    return BackgroundPanel.Blocking();
}

// --- the chat button ---

void ChatManager::ShowButton(float delay) {
    const Game_Manager& gm = game_.gameManager();
    if (!gm.IsOnline()) return engine_.log.Line("TARABEL515: Local game, no chat button");
    if (gm.gameState() == GameState::GameFinished) {
        return engine_.log.Line("TARABEL515: Game finished, no chat button");
    }
    if (!RoomReady()) return engine_.log.Line("TARABEL515: Room not ready to chat");
    Node& button = ButtonOpenChat.node();
    engine_.tweens.Kill(button);
    ButtonOpenChat.face().localScale.x = -1;
    button.localPosition.x = ButtonOutX();
    // The scale tween doubles as the wait: it runs for `delay` off screen and its end starts the
    // slide. Killing the button's tweens, as HideButton does, therefore cancels a show still
    // waiting.
    engine_.tweens.Scale(button, ButtonOpenChat.ScaleNormal, delay).OnComplete([this, &button] {
        const Game_Manager& gm = game_.gameManager();
        if (gm.gameState() == GameState::Idle) {
            return engine_.log.Line("TARABEL515: No chat button in Idle state");
        }
        // The wait may have outlived the chat (a refusal's echo, the other player leaving)
        // or the game.
        if (!gm.IsOnline() || gm.gameState() == GameState::GameFinished || !RoomReady()) return;
        // With a half width of 9 the button slides from 10.5 to 6, or to 7 on a tablet.
        engine_.tweens.LocalMoveX(button, worldScreenWidth - ButtonRest(), 0.5f)
            .SetEase(Ease::InOutBack);
    });
}

void ChatManager::HideButton(float delay) {
    Node& button = ButtonOpenChat.node();
    ButtonOpenChat.face().localScale.x = 1;
    // A hide overrides a show still waiting to slide in.
    engine_.tweens.Kill(button);
    // A killed tween can leave the button between two sizes, so its normal scale is put back by
    // hand.
    button.localScale = {ButtonOpenChat.ScaleNormal, ButtonOpenChat.ScaleNormal, 1};
    engine_.tweens.LocalMoveX(button, ButtonOutX(), 0.5f).SetDelay(delay).SetEase(Ease::InOutBack);
}

// --- the panel ---

void ChatManager::OpenChat() {
    // The room may have closed since the button slid in; a late tap then takes the button away
    // instead of opening the panel.
    if (!RoomReady()) {
        engine_.log.Line("TARABEL515: Room not ready to chat");
        HideButton(0);
        return;
    }
    UpdateButtonsText();
    // A button still sliding or already pushed ignores the tap, so the push below is not started
    // twice.
    if (engine_.tweens.IsTweening(ButtonOpenChat.node())) return;
    ListenForEscape();
    ButtonOpenChat.Push([this] {
        HideButton(0);
        engine_.tweens.Kill(DialogBox);
        // A sent pick leaves the panel above the screen, so it is put back below to rise from the
        // bottom.
        DialogBox.localPosition.y = DialogBoxClosedY();
        Node& background = BackgroundPanel.node();
        // An earlier closing fade ends in Block(false), which would unblock the table behind the
        // reopened panel.
        engine_.tweens.Kill(background);
        background.SetAlpha(0);
        BackgroundPanel.Block(true);
        engine_.tweens.Fade(background, 0.5f, 0.25f).OnComplete([this] {
            engine_.tweens.LocalMoveY(DialogBox, DialogBoxY, 0.25f).SetEase(Ease::OutBack);
        });
    });
}

// With `pop` the close button is pushed first and the chat button returns afterwards; without it
// the panel goes down at once, with a sound, and the chat button is not brought back.
void ChatManager::CloseChat(bool pop) {
    if (engine_.tweens.IsTweening(ButtonCloseChat->node())) return;
    if (!pop) {
        game_.sound().PlayAudioWithDelay(Audio::PumPumPum, 0);
        LowerPanel();
        return;
    }
    ButtonCloseChat->ScalePush = 1.2f;
    ButtonCloseChat->Push([this] {
        LowerPanel();
        ShowButton(2);
    });
}

void ChatManager::LowerPanel() {
    // A pick still pulsing would send the panel off the top when its pulse ends.
    for (chat::ChatRow* row : {ScrollContentsTexts.get(), ScrollContentsEmojies.get()}) {
        for (const auto& button : row->buttons()) {
            if (!engine_.tweens.IsTweening(button->node())) continue;
            engine_.tweens.Kill(button->node());
            button->node().localScale = {button->ScaleNormal, button->ScaleNormal, 1};
        }
    }
    // A panel on its way off the top (a pick just sent) does not sweep down across the table.
    engine_.tweens.Kill(DialogBox);
    // With a half height of 5 the panel rests at -2.55, and waits at -9.4 when closed. One caught
    // at 3 on its way up jumps straight to -9.4; one at rest slides there. The 0.01 absorbs
    // rounding at rest.
    if (DialogBox.localPosition.y > DialogBoxY + 0.01f) {
        DialogBox.localPosition.y = DialogBoxClosedY();
    } else {
        engine_.tweens.LocalMoveY(DialogBox, DialogBoxClosedY(), 0.5f).SetEase(Ease::OutBack);
    }
    Node& background = BackgroundPanel.node();
    engine_.tweens.Kill(background);
    // The table stays blocked until the fade has ended.
    engine_.tweens.Fade(background, 0, 0.5f).OnComplete([this] { BackgroundPanel.Block(false); });
}

// --- sending ---

void ChatManager::SendPreDefText(ui::Button& PreDefButtonText) {
    // "Button_CHAT_HELLO_" gives "_CHAT_HELLO_": the key brings its own leading underscore, so the
    // marker has none.
    const std::string key = chat::KeyOfButton(PreDefButtonText.node().name(), "Button");
    if (!Send(PreDefButtonText, key, 1.2f)) return;
    // The refusal does not travel as a chat message: ReportDoNotWantToChat writes its own room
    // property and resets the ready-to-chat count.
    if (key != chat::kNoChat) return client_.ReportChatMessage(key);
    if (liveLog) {
        liveLog("ReportDoNotWantToChat");
    } else {
        engine_.log.Line("TARABEL515: Event note ReportDoNotWantToChat");
    }
    client_.ReportDoNotWantToChat();
}

void ChatManager::SendEmoji(ui::Button& EmojiButton) {
    const std::string name = chat::KeyOfButton(EmojiButton.node().name(), "Button_");
    if (Send(EmojiButton, name, 1.5f)) client_.ReportChatMessage(name);
}

// Returns true as soon as the pick is accepted, so the callers report it while the animation still
// runs. A moving panel or a button still animating ignores the tap silently; only a tap made too
// soon gets the shake.
bool ChatManager::Send(ui::Button& button, const std::string& value, float pushScale) {
    if (engine_.tweens.IsTweening(DialogBox)) return false;
    // Any tap within a second of a send is refused, on the button just sent too.
    const double now = engine_.clock.Now();
    // After a send at 10.0 a tap at 10.4 is refused and one at 11.0 passes. The starting value of
    // lastSend_ lies far in the past, so the first pick is not held up.
    if (now - lastSend_ < kSendInterval) {
        engine_.log.Line("TARABEL515: CHAT MANAGER: Too soon after the last message: " + value);
        Refuse(button);
        return false;
    }
    if (engine_.tweens.IsTweening(button.node())) return false;
    // Stamped for accepted picks only, so refused taps do not lengthen the wait.
    lastSend_ = now;
    game_.sound().PlayAudioWithDelay(Audio::ZSendMessage, 1);
    button.node().localScale = {1, 1, 1};
    button.ScalePush = pushScale;
    button.Pulse([this] {
        engine_.tweens.DelayedCall(DialogBox, 0.25f, [this] {
            engine_.tweens.LocalMoveY(DialogBox, DialogBoxSentY(), 0.5f)
                .SetEase(Ease::InBack)
                .OnComplete([this] {
                    Node& background = BackgroundPanel.node();
                    engine_.tweens.Fade(background, 0, 0.333f).OnComplete([this] {
                        BackgroundPanel.Block(false);
                    });
                });
            // Called as the flight starts: flight and fade take 0.833 together, so the panel is
            // gone before the button's wait of 2 ends.
            ShowButton(2);
        });
    });
    return true;
}

void ChatManager::Refuse(ui::Button& button) {
    // The shake moves the face, not the node whose tweens Send checks, and a running shake is left
    // to finish rather than restarted from a distorted scale.
    if (engine_.tweens.IsTweening(button.face())) return;
    engine_.tweens.ShakeScale(button.face(), 0.3f, 0.15f, 12, 40, true);
}
