#include "app/game.h"

#include "app/scenes.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "settings/sound_manager.h"
#include "settings/table.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/room.h"
#if __has_include("table/game_manager.h")  // TEMPORARY until the phase machine lands
#define TABLE_READY 1
#include "table/game_manager.h"
#else
class Game_Manager {};
#endif

Game::Game(platform::Engine& engine, GameOptions options)
    : engine_(engine), options_(options), sceneData_(std::make_unique<SceneData>()) {
    settings_ = std::make_unique<Game_Settings>(*this);
    sound_ = std::make_unique<Sound_Manager>(*this);
    scenes_ = std::make_unique<Scene_Manager>(*this);
    room_ = std::make_unique<Room>(*this);
    table_ = std::make_unique<Table>(*this);
    deck_ = std::make_unique<Deck>(*this);
    dealer_ = std::make_unique<Dealer>(*this);
#ifdef TABLE_READY
    gameManager_ = std::make_unique<Game_Manager>(*this);
#endif
    RegisterScenes(*this);
}

Game::~Game() {
    // The scene's objects may point at the table's; they go first.
    scenes_->UnloadScene();
}

void Game::Start() {
    scenes_->LoadScene(GameScene::_01_Splash_);
}
