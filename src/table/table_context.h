#pragma once
// What the table's objects (cards, places, deck, dealer, phase machine, the set-up and play
// scenes' table parts) and the computer players may reach of the game: the settings layer,
// the table's own single instances, and the events through which it tells the layers above.
// Nothing of the play screen, the menus or the application.
#include "settings/settings_context.h"

namespace screen {
class Room;
}
class Deck;
class Dealer;
class Game_Manager;
class TableEvents;

class TableContext : public SettingsContext {
  public:
    // The visible world size of the table.
    virtual screen::Room& room() = 0;
    virtual Deck& deck() = 0;
    virtual Dealer& dealer() = 0;
    virtual Game_Manager& gameManager() = 0;
    // What the table announces (phases, cards laid, melds offered, cards forced, the stock).
    virtual TableEvents& events() = 0;

  protected:
    ~TableContext() = default;
};
