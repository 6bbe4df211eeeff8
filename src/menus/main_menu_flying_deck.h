#pragma once
// The main menu until its buttons exist: the table, four walls round the view, and the deck
// turned face up and set flying, so the cards bounce off the screen's edges and can be picked
// up and thrown.
namespace platform {
class Node;
}
class Game;

class MainMenuFlyingDeck {
  public:
    // Builds the walls under the scene root.
    explicit MainMenuFlyingDeck(Game& game);

    // Sets the deck flying unless it already is.
    void Start();

  private:
    Game& game_;
    platform::Node& root_;
};
