#pragma once
// The phase of the game and where it is played. Setting the phase runs the new phase's entry
// action at once, inside the setter (GameFlow); entry actions may set the next phase in turn,
// and the steps after such a nested change run once it has returned. The machine rests in
// Idle until a play scene starts a game (GameStart), and lives the whole run, so its phase
// and location carry over from the menus into the play scene.
#include <memory>
#include <optional>

#include "platform/owned_node.h"
#include "platform/routine.h"
#include "table/vocabulary.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class TableContext;
class OnlineLink;

class Game_Manager {
  public:
    using GameState = ::GameState;
    using GameLocation = ::GameLocation;

    explicit Game_Manager(TableContext& game);
    ~Game_Manager();
    Game_Manager(const Game_Manager&) = delete;
    Game_Manager& operator=(const Game_Manager&) = delete;

    GameState gameState() const { return _gameState; }
    // Stores the phase and runs its entry action, even when the phase is unchanged (the
    // online take-over sets Pause and then the same phase again to re-run it).
    void SetGameState(GameState state);

    GameLocation gameLocation = GameLocation::Local;
    bool IsOnline() const { return gameLocation == GameLocation::OnLine; }

    // The online layer attaches itself here; null while none exists (nothing is reported).
    OnlineLink* onlineLink = nullptr;

    // Diagnostic: the phase's name is written on the table.
    bool SHOW_GAME_STATE_TEXT = false;
    platform::Node* _gameStateText = nullptr;

    // Writes the state text, then runs the entry action of the present phase.
    void GameFlow();
    // Refreshes the stock counter and, during a turn only, gives the turn to the other side.
    void ChangeTurns();

    // Who plays first in a local game, from a uniform draw in [0, 1]: the player only for a
    // draw above one half.
    static GameState FirstTurnForDraw(float draw);
    // Who plays first in the next local game whatever the draw says (the draw is still made,
    // so the random source runs on as always); matches between computers take turns.
    std::optional<GameState> nextFirstTurn;

    platform::Node& node() { return node_; }

  private:
    // --- entry actions, one per phase ---
    void OnIdle();
    void OnShuffleCards();
    void OnDealing();
    void OnSwapping();
    void OnSwappingDone();
    void OnFlipTheCoin();
    void OnPlayersTurn();
    void OnEnemysTurn();
    void OnResult(GameState result);
    void OnGameFinished();
    void OnGameRematch();
    // Tells the table's watchers that the present phase was entered.
    void Announce();

    // Waits for the deck to finish shuffling, then deals.
    platform::Routine ShuffleWatch();
    // Deals, then opens the swap four seconds later.
    platform::Routine DealRoutine();

    TableContext& game_;
    platform::Engine& engine_;
    // Owner of the machine's routines and the state text; lives the whole run.
    platform::OwnedNode owner_;
    platform::Node& node_;
    GameState _gameState = GameState::Idle;
};
