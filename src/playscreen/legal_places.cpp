#include "playscreen/legal_places.h"

#include <array>

#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/move_check.h"
#include "table/table_context.h"

std::vector<CardSlot*> PlacesAccepting(TableContext& game, const Card& card) {
    std::vector<CardSlot*> places;
    const CardSlot* from = card.parentSlot;
    if (!from) return places;
    Dealer& d = game.dealer();
    // The same check the drop path makes, asked of every place a dropped card is offered to;
    // a place that takes no drops now (off line) is never one.
    const TableView view = TableView::Of(d);
    const GameState phase = game.gameManager().gameState();
    const std::array<CardSlot*, 11> order{d.EnemyHand,   d.EnemyMeld1,  d.EnemyMeld2, d.EnemyMeld3,
                                          d.Swap,        d.Center,      d.Trash,      d.PlayerHand,
                                          d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3};
    for (CardSlot* place : order) {
        if (!place || place == from || !place->acceptDrops) continue;
        if (CheckMove(view, card.CardID, from->SlotType, place->SlotType, phase).allowed) {
            places.push_back(place);
        }
    }
    return places;
}
