#pragma once
// The reject button: shown beside one of the player's complete melds when the opponent has
// just forced a card onto it and one of the opponent's melds could take that card. A tap
// throws the card onto the opponent's meld and gives the turn back to the opponent.
#include "playscreen/undo_meld.h"
#include "table/table_events.h"

class PlayContext;
class Card;
class CardSlot;

class rejectCard {
  public:
    explicit rejectCard(PlayContext& game);
    ~rejectCard();
    rejectCard(const rejectCard&) = delete;
    rejectCard& operator=(const rejectCard&) = delete;

    CardSlot* currentMeld = nullptr;  // the player's meld the button stands by
    bool hintShowingNow = false;      // the button is shown

    // The opponent is forcing the dealer's cardForced onto `meld` (before the card is added).
    void PopForMeld(CardSlot& meld);
    void Hide();
    // Parked and hidden when a scene starts.
    void OnSceneStart();
    void OnClick(bool online);

    MeldButton& button() { return button_; }

  private:
    // Pops for a forced card; leaves when the player answers from the hand or the game ends.
    void WatchTable();
    PlayContext& game_;
    Subscriptions watch_;
    MeldButton button_;
};
