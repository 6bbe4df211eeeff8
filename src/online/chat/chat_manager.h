#pragma once
// The chat beside an online game: fixed phrases and emojis, never free text. A chat button
// at the right edge of the table opens a panel that rises from the bottom with a row of
// phrase buttons and a row of emoji buttons; a pick is sent and the panel flies off the top.
// What the other player sent drops in from the top: a phrase in a speech bubble, in this
// device's language (the key travels, each device looks it up), or an emoji. The phrase
// "_CHAT_NO_CHAT_" is the refusal: it closes the chat for both players for the rest of the
// room's life. The chat is open only while the room's ready-to-chat counter says both players
// are in and nobody refused. It lives the whole run; every pending step is a tween on the
// node it moves.
//
// The source is split by concern: chat_manager.cpp (the button, the panel, sending),
// chat_incoming.cpp (what arrives: the bubble, the emoji, the refusal), chat_panel.cpp
// (building the nodes).
#include <functional>
#include <memory>
#include <string>

#include "online/chat/chat_row.h"
#include "platform/owned_node.h"
#include "platform/tween.h"
#include "ui/blocker.h"
#include "ui/button.h"

namespace platform {
class Engine;
class Node;
namespace room {
class Value;
}
}  // namespace platform
class PlayContext;
class Network_Manager;
class ClientToServer;

class ChatManager {
    // First: the nodes below are made under root_.
    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode root_;

  public:
    ChatManager(PlayContext& game, Network_Manager& network, ClientToServer& client);
    ~ChatManager();
    ChatManager(const ChatManager&) = delete;
    ChatManager& operator=(const ChatManager&) = delete;

    // --- the nodes (world units; the panel lies over everything on the table) ---
    ui::Button ButtonOpenChat;
    std::unique_ptr<ui::Button> ButtonCloseChat;
    ui::Blocker BackgroundPanel;  // the dimming layer behind the open panel
    platform::Node& DialogBox;    // the panel
    std::unique_ptr<chat::ChatRow> ScrollContentsTexts;
    std::unique_ptr<chat::ChatRow> ScrollContentsEmojies;
    platform::Node& IncomingTextPanel;
    platform::Node& IncomingBubbleTextMessage;
    platform::Node& IncomingTextMessage;
    platform::Node& IncomingEmojiPanel;
    platform::Node* nowShowingEmoji = nullptr;

    float worldScreenWidth = 0;  // the table's half width, taken at creation
    float worldScreenHeight = 0;
    // The panel's centre when shown; it waits below the screen when closed and leaves over
    // the top when a pick is sent.
    float DialogBoxY = 0;
    float DialogBoxClosedY() const;
    float DialogBoxSentY() const;
    // Where the bubble and an incoming emoji wait above the screen, and where they rest (lower
    // in the swap phase, clear of its arrows).
    float OffTopY() const;
    float RestingY() const;
    // The chat button's rest: this far in from the right edge (less on a tablet).
    float ButtonRest() const;
    float ButtonOutX() const { return worldScreenWidth + 1.5f; }

    // --- operations ---
    void ShowButton(float delay);
    void HideButton(float delay);
    void OpenChat();
    void CloseChat(bool pop);
    void SendPreDefText(ui::Button& PreDefButtonText);
    void SendEmoji(ui::Button& EmojiButton);
    void UpdateButtonsText();
    // A phrase key or emoji name to show (already known good).
    void ShowMessage(const std::string& message);
    // A chat value from the other device: checked, shown, or logged and dropped.
    void OnChatMessage(const platform::room::Value& value);
    void MuteChat(bool isMine);

    bool PanelOpen() const;
    // Own sends are at most one a second; a tap sooner is refused with a shake.
    static constexpr double kSendInterval = 1.0;
    // Messages the other device sent that were dropped (logged with the reason).
    int droppedMessages = 0;
    // The remote event log of the services, when they are there.
    std::function<void(const std::string&)> liveLog;

  private:
    void BuildRows();
    void ListenForEscape();
    // Sends `value` with the pick's animation; false when refused or ignored.
    bool Send(ui::Button& button, const std::string& value, float pushScale);
    void Refuse(ui::Button& button);
    void LowerPanel();
    void DropIn(platform::Node& node, float hold, std::function<void()> then);
    bool RoomReady() const;

    Network_Manager& network_;
    ClientToServer& client_;
    double lastSend_ = -1e9;
};
