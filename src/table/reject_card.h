#pragma once
// The reject button: shown beside one of the player's complete melds when the opponent has
// just forced a card onto it and one of the opponent's melds could take that card. A tap
// throws the card onto the opponent's meld and gives the turn back to the opponent.
#include "table/undo_meld.h"

class Game;
class Card;
class CardSlot;

class rejectCard {
  public:
    explicit rejectCard(Game& game);
    ~rejectCard();
    rejectCard(const rejectCard&) = delete;
    rejectCard& operator=(const rejectCard&) = delete;

    CardSlot* currentMeld = nullptr;  // the player's meld the button stands by
    Card* cardForced = nullptr;       // the card the opponent forced onto it
    bool hintShowingNow = false;      // the button is shown

    // The opponent is forcing cardForced onto `meld` (called before the card is added).
    void PopForMeld(CardSlot& meld);
    void Hide();
    // Parked and hidden when a scene starts.
    void OnSceneStart();
    void OnClick(bool online);

    MeldButton& button() { return button_; }

  private:
    Game& game_;
    MeldButton button_;
};
