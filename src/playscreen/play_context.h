#pragma once
// What the play screen's widgets (hints, buttons, the undo and reject buttons, the result
// display, the stock counter and button, the sort action) may reach: the table, both computer
// players, and each other.
#include "table/table_context.h"

class Ai;
class Ai_Player;
class TurnHint;
class PileHint;
class SwapHint;
class MeldHint;
class Buttons_Manager_Playing;
class UndoMeld;
class rejectCard;
class Winderr;
class PileCounter;
class FlipTopPileCard;
class SortHand;

class PlayContext : public TableContext {
  public:
    // The computer opponent, and the computer that plays the player's side with --autoplay.
    virtual Ai& ai() = 0;
    virtual Ai_Player& aiPlayer() = 0;
    virtual TurnHint& turnHint() = 0;
    virtual PileHint& pileHint() = 0;
    virtual SwapHint& swapHint() = 0;
    virtual MeldHint& meldHint() = 0;
    virtual Buttons_Manager_Playing& buttonsManagerPlaying() = 0;
    virtual UndoMeld& undoMeld() = 0;
    virtual ::rejectCard& rejectCard() = 0;
    virtual Winderr& winderr() = 0;
    virtual PileCounter& pileCounter() = 0;
    virtual ::FlipTopPileCard& flipTopPileCard() = 0;
    virtual SortHand& sortHand() = 0;

  protected:
    ~PlayContext() = default;
};
