#pragma once
// The play scene's own objects: GameStart, which starts a game as the scene opens, and
// GameStop, which leaves it. The table itself (places, deck, phase machine, the widgets
// around it) lives the whole run; this scene only starts a game on it.
#include <string>

class PlayContext;

// What the scene sets on its GameStart.
struct GameStartFields {
    std::string CoinCenter = "Table/CoinCenter";    // the centre's icon for the Spanish styles
    std::string SpadeCenter = "Table/SpadeCenter";  // and for the English deck
    bool DoNotStartGameFlow = false;  // diagnostic: open the scene without starting a game
};

class GameStart {
  public:
    GameStart(PlayContext& game, const GameStartFields& fields);

    std::string CoinCenter;
    std::string SpadeCenter;
    bool DoNotStartGameFlow;

    // Run when the scene opens: starts the game and gives the centre its icon.
    void Start();
    void StartGameFlow();

  private:
    PlayContext& game_;
};

class GameStop {
  public:
    explicit GameStop(PlayContext& game) : game_(game) {}
    // Leaves the game through the play screen's exit, except while the cards are dealt.
    void StopGameFlow();

  private:
    PlayContext& game_;
};

class PlayScene {
  public:
    PlayScene(PlayContext& game, const GameStartFields& fields)
        : gameStart(game, fields), gameStop(game) {}

    void Start() { gameStart.Start(); }

    GameStart gameStart;
    GameStop gameStop;
};
