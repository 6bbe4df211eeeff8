// What this device does when the other player is gone: it disconnects, the game goes on as a
// local one, and, depending on the phase, the computer takes the other side over. Before the
// first deal there is no game to go on with: the player goes back to the lobby.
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
#include "settings/language_manager.h"
#include "settings/scene_manager.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"

namespace {

constexpr float kResumeAfter = 3.33f;
constexpr float kQuietStep = 0.1f;

}  // namespace

void ClientToServer::OnlinePlayerLeftRoom() {
    Game_Manager& gm = game_.gameManager();
    const GameState S = gm.gameState();
    if (!gameStarting) {
        DisconnectFromServer();
        return;
    }
    if (!firstDealDone) return BackToTheLobby();
    gameStarting = false;
    // The moves already queued are played out.
    human_.SetWaiting(false);
    ParkHandDummy();
    if (chat_) chat_->HideButton(0);
    if (network_) network_->DisConnect();
    gm.gameLocation = GameLocation::Local;
    status.ShowOpponentGone();
    phaseEnteredSinceLeave_ = false;
    engine_.log.Line(
        fmt::format("TARABEL515: Online Player Left room with gameState = {}", Name(S)));

    bool takeOver = false;
    bool resume = false;
    Dealer& d = game_.dealer();
    switch (S) {
        case GameState::Idle:
        case GameState::ShuffleCards:
        case GameState::Dealing:
        case GameState::SwappingDone:
            status.HideStatusImage(2);
            takeOver = true;
            break;
        case GameState::Swapping:
            status.HideStatusImage(2);
            takeOver = true;
            // The other player had not yet given its card to the swap.
            resume = d.EnemyHand->Count() == 8;
            break;
        case GameState::FlipTheCoin:
        case GameState::PlayersTurn:
        case GameState::EnemysTurn:
            status.HideStatusImage(2);
            if (S == GameState::EnemysTurn) OnUndoOnlineMeld();
            takeOver = true;
            resume = true;
            break;
        default:
            break;
    }
    // Nothing is left to play: the stock is empty and the last card lies on offer.
    if (S == GameState::EnemysTurn && d.CardsInPile() == 0 && d.Center->Count() > 0) {
        status.HideStatusImage(1);
        SayOpponentLeft(false);
        return;
    }

    if (S == GameState::Swapping || S == GameState::SwappingDone || S == GameState::PlayersTurn ||
        S == GameState::EnemysTurn) {
        game_.buttonsManagerPlaying().ShowGoodGameByeMessageBubble();
    }
    if (S == GameState::PlayerWins || S == GameState::EnemyWins || S == GameState::NoWinner ||
        S == GameState::GameFinished) {
        status.HideStatusImage(0.25f);
        SayOpponentLeft(false);
        return;
    }
    if (takeOver) game_.ai().OnlinePlayerToLocalAiAnimation();
    status.remotePlayerUserNameOutsideScreenRight();
    SayOpponentLeft(takeOver);
    if (resume) {
        engine_.tweens.DelayedCall(node_, kResumeAfter,
                                   [this] { engine_.routines.Start(node_, ResumeLocally()); });
    }
}

void ClientToServer::SayOpponentLeft(bool computerPlaysOn) {
    status.ShowOpponentLeft(game_.languageManager().GetWord(
        computerPlaysOn ? "_OPPONENT_LEFT_COMPUTER_" : "_OPPONENT_LEFT_"));
}

// The play scene about to open stays closed; one that is open is left as by the exit button.
void ClientToServer::BackToTheLobby() {
    engine_.log.Line(fmt::format("TARABEL515: The other player left before the first deal in {}",
                                 Name(game_.gameManager().gameState())));
    gameStarting = false;
    engine_.tweens.Kill(node_);
    human_.Abort();
    DisconnectFromServer();
    if (network_) network_->lobbyNotice = "_LEFT_BEFORE_DEAL_";
    auto toLobby = [this] { game_.scenes().GoToSceneWithDelay(GameScene::_06_Lobby_, 0); };
    if (game_.scenes().CurrentScene() == GameScene::_08_Playing_) {
        game_.buttonsManagerPlaying().LeaveGame(toLobby);
    } else {
        toLobby();
    }
}

// The phase is entered anew as a local one, so the computer plays the other side. A phase
// entered since the leave was entered as a local one already, and its computer plays it; and
// the player's side, when the computer plays it too (--autoplay), finishes its own moves
// first, or it would start a second chain of moves beside the first.
platform::Routine ClientToServer::ResumeLocally() {
    for (;;) {
        if (phaseEnteredSinceLeave_) co_return;
        const Ai& player = game_.aiPlayer();
        if (player.aiState() == AiState::Idle && !player.HoldingCard) break;
        co_await platform::Seconds{kQuietStep};
    }
    Game_Manager& manager = game_.gameManager();
    manager.gameLocation = GameLocation::Local;
    const GameState now = manager.gameState();
    engine_.log.Line(
        fmt::format("TARABEL515: The computer plays the other side from {} on", Name(now)));
    manager.SetGameState(GameState::Pause);
    manager.SetGameState(now);
}
