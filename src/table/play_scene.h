#pragma once
// The play scene's own objects: GameStart, which starts a game as the scene opens, GameStop,
// which leaves it, and, until the play-screen controls exist, a stand-in button that takes a
// finished local game back to the main menu. The table itself (places, deck, phase machine)
// lives the whole run; this scene only starts a game on it.
#include <memory>
#include <string>

namespace platform {
class Node;
}
class Game;

// What the scene sets on its GameStart.
struct GameStartFields {
    std::string CoinCenter = "Table/CoinCenter";    // the centre's icon for the Spanish styles
    std::string SpadeCenter = "Table/SpadeCenter";  // and for the English deck
    bool DoNotStartGameFlow = false;  // diagnostic: open the scene without starting a game
};

class GameStart {
  public:
    GameStart(Game& game, const GameStartFields& fields);

    std::string CoinCenter;
    std::string SpadeCenter;
    bool DoNotStartGameFlow;

    // Run when the scene opens: starts the game and gives the centre its icon.
    void Start();
    void StartGameFlow();

  private:
    Game& game_;
};

class GameStop {
  public:
    explicit GameStop(Game& game) : game_(game) {}
    // Leaves the game, except while the cards are being dealt.
    void StopGameFlow();

  private:
    Game& game_;
};

class PlayScene {
  public:
    PlayScene(Game& game, const GameStartFields& fields);
    ~PlayScene();
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    void Start();

    GameStart gameStart;
    GameStop gameStop;

    // The stand-in exit: shown once a local game has finished, it leaves to the main menu.
    platform::Node& exitButton() { return *exitButton_; }
    void LeaveFinishedGame();

  private:
    void WatchForTheEnd();

    Game& game_;
    platform::Node& root_;
    platform::Node* exitButton_ = nullptr;
    bool leaving_ = false;
};
