#pragma once
// The sort buttons' action: a button names the owner of the hand it sorts ("Player" or
// "Enemy"), and each press switches that hand to its next order.
#include <string>

class PlayContext;

class SortHand {
  public:
    explicit SortHand(PlayContext& game) : game_(game) {}

    // "player" in any case sorts the player's hand; any other owner the opponent's.
    void DoSortHand(const std::string& owner);

  private:
    PlayContext& game_;
};
