// This device's own connection gone for good: the game cannot go on with the other player,
// so the table stops under a notice that says so and offers a new meeting in the same way
// (Retry) or the main menu (Back). The other player's leaving is another matter
// (player_left.cpp): there the computer takes its seat.
#include <fmt/format.h>

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "online/chat/chat_manager.h"
#include "online/client_to_server.h"
#include "online/human_online.h"
#include "online/network_manager.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/play_context.h"
#include "settings/scene_manager.h"
#include "table/game_manager.h"

OnlineNotice& ClientToServer::notice() {
    if (!notice_) notice_ = std::make_unique<OnlineNotice>(game_);
    return *notice_;
}

void ClientToServer::OnConnectionLost() {
    Game_Manager& gm = game_.gameManager();
    engine_.log.Line(fmt::format("TARABEL515: The connection is lost with gameState = {}",
                                 Name(gm.gameState())));
    gameStarting = false;
    human_.Abort();
    game_.ai().Abort();
    game_.aiPlayer().Abort();
    ParkHandDummy();
    if (chat_) chat_->HideButton(0);
    // Nothing more can be sent: the table is a local one until the player chooses.
    gm.gameLocation = GameLocation::Local;
    status.HideStatusImage(0);
    const ConnectMode mode = network_ ? network_->connectMode : ConnectMode::Random;
    notice().Show(
        OnlineNotice::kConnectionLost,
        [this, mode] {
            game_.buttonsManagerPlaying().LeaveGame([this, mode] {
                // A new meeting the way the last one was made; a code is typed again.
                game_.gameManager().gameLocation = GameLocation::OnLine;
                if (network_) {
                    network_->currentRoomKey.clear();
                    network_->Connect(mode);
                }
                game_.scenes().GoToSceneWithDelay(GameScene::_07_Server_, 0);
            });
        },
        [this] { game_.buttonsManagerPlaying().LeaveGame(); });
}
