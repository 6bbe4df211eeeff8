#pragma once
// The main menu until its buttons exist: the table, four walls round the view, and the deck
// turned face up and set flying, so the cards bounce off the screen's edges and can be picked
// up and thrown. A temporary, plainly labelled button starts a local game; --play presses it
// by itself.
namespace platform {
class Node;
}
class PlayContext;

class MainMenuFlyingDeck {
  public:
    // Builds the walls and the play button under the scene root.
    explicit MainMenuFlyingDeck(PlayContext& game);

    // Sets the deck flying unless it already is.
    void Start();

    // Temporary way into a local game, until the menus are built.
    void PlayLocalGame();
    platform::Node& playButton() { return *playButton_; }

  private:
    PlayContext& game_;
    platform::Node& root_;
    platform::Node* playButton_ = nullptr;
    bool starting_ = false;
};
