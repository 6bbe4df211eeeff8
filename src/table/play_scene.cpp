// The play scene: the game starts as it opens; a finished local game is left through a
// stand-in button until the play-screen controls bring the real exit.
#include "table/play_scene.h"

#include "ai/ai.h"
#include "app/game.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/room.h"

namespace {

// What the exit does to the table: the computer stops, the cards fly, the table hides and
// the main menu opens.
void LeaveToMainMenu(Game& game) {
    game.ai().Abort();
    game.gameManager().SetGameState(GameState::Idle);
    game.dealer().HideAllSlots(true);
    game.dealer().GoToMainMenu(0);
}

}  // namespace

GameStart::GameStart(Game& game, const GameStartFields& fields)
    : CoinCenter(fields.CoinCenter),
      SpadeCenter(fields.SpadeCenter),
      DoNotStartGameFlow(fields.DoNotStartGameFlow),
      game_(game) {}

void GameStart::Start() {
    // Still to wire: the main menu's buttons hide (Hide(0) of the menu).
    StartGameFlow();
    const std::string style = game_.settings().SelectedDeckStyle();
    CardSlot& centre = *game_.dealer().Center;
    if (centre._icon) {
        centre._icon->sprite->picture =
            style == "SpanishDeck" || style == "LegacyDeck" ? CoinCenter : SpadeCenter;
    }
}

void GameStart::StartGameFlow() {
    if (DoNotStartGameFlow) return;
    // Setting the phase runs its entry action: the shuffle starts.
    game_.gameManager().SetGameState(GameState::ShuffleCards);
}

void GameStop::StopGameFlow() {
    if (game_.gameManager().gameState() == GameState::Dealing) return;
    // Still to wire: Buttons_Manager_Playing.OnExitGame (the two-tap exit).
    LeaveToMainMenu(game_);
}

PlayScene::PlayScene(Game& game, const GameStartFields& fields)
    : gameStart(game, fields),
      gameStop(game),
      game_(game),
      root_(game.engine().sceneRoot().AddChild("PlayScene")) {
    // Temporary: the play-screen controls replace this button with their exit.
    exitButton_ = &root_.AddChild("StandInExit");
    exitButton_->localPosition = {game.room().WorldScreenWidth - 1.1f, 0, -30};
    exitButton_->sprite =
        platform::Sprite{.picture = "PlayScreen/ButtonExit", .size = {1.5f, 1.5f, 0}};
    platform::Node& label = exitButton_->AddChild("Label");
    label.localPosition = {0, -1.05f, -0.01f};
    label.text = platform::Text{.text = "Menu", .height = 0.4f};
    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Circle;
    touch.radius = 0.75f;
    touch.onClick = [this] { LeaveFinishedGame(); };
    exitButton_->touch = touch;
    exitButton_->SetActive(false);
}

PlayScene::~PlayScene() = default;

void PlayScene::Start() {
    gameStart.Start();
    game_.engine().OnFrame(root_, [this](float) { WatchForTheEnd(); });
}

void PlayScene::WatchForTheEnd() {
    const bool finished = game_.gameManager().gameState() == GameState::GameFinished &&
                          !game_.gameManager().IsOnline();
    exitButton_->SetActive(finished && !leaving_);
}

void PlayScene::LeaveFinishedGame() {
    if (leaving_ || game_.gameManager().gameState() != GameState::GameFinished) return;
    leaving_ = true;
    LeaveToMainMenu(game_);
}
