// The play scene: the game starts as it opens.
#include "playscreen/play_scene.h"

#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/play_context.h"
#include "settings/game_settings.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"

GameStart::GameStart(PlayContext& game, const GameStartFields& fields)
    : CoinCenter(fields.CoinCenter),
      SpadeCenter(fields.SpadeCenter),
      DoNotStartGameFlow(fields.DoNotStartGameFlow),
      game_(game) {}

void GameStart::Start() {
    // Still to wire: the main menu's buttons hide (Hide(0) of the menu).
    StartGameFlow();
    const DeckStyle style = game_.settings().DeckStyleInForce();
    CardSlot& centre = *game_.dealer().Center;
    if (centre._icon) {
        centre._icon->sprite->picture = style == DeckStyle::EnglishDeck ? SpadeCenter : CoinCenter;
    }
}

void GameStart::StartGameFlow() {
    if (DoNotStartGameFlow) return;
    // A fast table runs all of the game's time quicker, so the same game is played move for
    // move, only sooner. Online both devices must keep one time: always the usual pace.
    game_.engine().pace =
        game_.gameManager().IsOnline() ? 1 : PaceFactor(game_.settings().TablePaceInForce());
    // Setting the phase runs its entry action: the shuffle starts.
    game_.gameManager().SetGameState(GameState::ShuffleCards);
}

void GameStop::StopGameFlow() {
    if (game_.gameManager().gameState() == GameState::Dealing) return;
    game_.buttonsManagerPlaying().OnExitGame();
}
