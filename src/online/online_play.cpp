/*
 * Ties the online objects to one another and to the table, and unties them at the end. The chat
 * button and opponent's name are reached through hooks, the table's link is the client, and
 * notices come in through the per-frame Poll.
 */
#include "online/online_play.h"

#include "online/chat/chat_manager.h"
#include "online/client_to_server.h"
#include "online/human_online.h"
#include "online/network_manager.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/play_context.h"
#include "settings/game_config.h"
#include "table/game_manager.h"

// The header's member order matters: the client takes the human, then the network takes the
// client.
OnlinePlay::OnlinePlay(PlayContext& game)
    : game_(game),
      human_(std::make_unique<HumanOnline>(game)),
      client_(std::make_unique<ClientToServer>(game, *human_)),
      network_(std::make_unique<Network_Manager>(game, *client_)),
      owner_(game.engine().root(), "OnlinePlay") {
    // Closes the circle, as the client had to exist before the network.
    client_->SetNetwork(*network_);
    // The shipped config names the service; --server may name another.
    if (!game.config().roomServer.empty()) network_->serverUrl = game.config().roomServer;
    chat_ = std::make_unique<ChatManager>(game, *network_, *client_);
    client_->SetChat(*chat_);
    Buttons_Manager_Playing& buttons = game.buttonsManagerPlaying();
    buttons.showChatButton = [this](float delay) { chat_->ShowButton(delay); };
    buttons.hideChatButton = [this](float delay) { chat_->HideButton(delay); };
    buttons.opponentName = [this] { return client_->remotePlayerUserName; };
    game.gameManager().onlineLink = client_.get();
    game.engine().OnFrame(*owner_, [this](float) { network_->Poll(); });
}

// The hooks capture this object, so they are emptied before its members go.
OnlinePlay::~OnlinePlay() {
    Buttons_Manager_Playing& buttons = game_.buttonsManagerPlaying();
    buttons.showChatButton = nullptr;
    buttons.hideChatButton = nullptr;
    buttons.opponentName = nullptr;
    // A link that has since been pointed elsewhere is left alone.
    if (game_.gameManager().onlineLink == client_.get()) game_.gameManager().onlineLink = nullptr;
}
