#pragma once
// The phase of the game and where it is played. Setting the phase runs the new phase's entry
// action at once, inside the setter (GameFlow); entry actions may set the next phase in turn.
#include "table/vocabulary.h"

class Game;
class OnlineLink;

class Game_Manager {
  public:
    using GameState = ::GameState;
    using GameLocation = ::GameLocation;

    explicit Game_Manager(Game& game);

    GameState gameState() const { return _gameState; }
    // Stores the phase and runs its entry action, even when the phase is unchanged.
    void SetGameState(GameState state);

    GameLocation gameLocation = GameLocation::Local;
    bool IsOnline() const { return gameLocation == GameLocation::OnLine; }

    // The online layer attaches itself here; null while none exists (nothing is reported).
    OnlineLink* onlineLink = nullptr;

    // Runs the entry action of the present phase.
    void GameFlow();
    // Refreshes the stock counter and, during a turn only, gives the turn to the other side.
    void ChangeTurns();

  private:
    Game& game_;
    GameState _gameState = GameState::Idle;
};
