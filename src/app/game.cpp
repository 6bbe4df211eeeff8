#include "app/game.h"

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "app/scenes.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "settings/sound_manager.h"
#include "settings/table.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/room.h"

Game::Game(platform::Engine& engine, GameOptions options)
    : engine_(engine), options_(options), sceneData_(std::make_unique<SceneData>()) {
    settings_ = std::make_unique<Game_Settings>(*this);
    sound_ = std::make_unique<Sound_Manager>(*this);
    scenes_ = std::make_unique<Scene_Manager>(*this);
    room_ = std::make_unique<Room>(*this);
    table_ = std::make_unique<Table>(*this);
    deck_ = std::make_unique<Deck>(*this);
    dealer_ = std::make_unique<Dealer>(*this);
    gameManager_ = std::make_unique<Game_Manager>(*this);
    ai_ = std::make_unique<Ai>(*this);
    aiPlayer_ = std::make_unique<Ai_Player>(*this);
    RegisterScenes(*this);
}

Game::~Game() {
    // The scene's objects may point at the table's; they go first.
    scenes_->UnloadScene();
}

void Game::Start() {
    scenes_->LoadScene(GameScene::_01_Splash_);
}
