#include "table/game_manager.h"

#include "app/game.h"
#include "table/dealer.h"

Game_Manager::Game_Manager(Game& game) : game_(game) {}

void Game_Manager::SetGameState(GameState state) {
    _gameState = state;
    GameFlow();
}

void Game_Manager::GameFlow() {
    // Each phase's entry action (table, hints, buttons, the computer opponent) goes here, and
    // only here, so that setting a phase always runs it.
}

void Game_Manager::ChangeTurns() {
    TableHooks::Call(game_.dealer().hooks.refreshPileCounter);
    if (_gameState == GameState::PlayersTurn) {
        _gameState = GameState::EnemysTurn;
        GameFlow();
    } else if (_gameState == GameState::EnemysTurn) {
        _gameState = GameState::PlayersTurn;
        GameFlow();
    }
}
