// The dealer's construction: its node, its sixteen places, the direction table.
#include "table/dealer.h"

#include "platform/engine.h"
#include "settings/table.h"
#include "table/card_points.h"
#include "table/card_slot.h"
#include "table/move_check.h"
#include "table/table_context.h"

Dealer::Dealer(TableContext& game)
    : game_(game), engine_(game.engine()), owner_(game.engine().root(), "Dealer"), node_(*owner_) {
    EnemyIsAI = !game.options().hotseat;
    MakePlaces();
    SLOTS = {Pile,       Center,     Trash,       EnemyHand,   EnemyMeld1, EnemyMeld2,
             EnemyMeld3, PlayerHand, PlayerMeld1, PlayerMeld2, PlayerMeld3};
    BuildDirectionTable();
    AdjustSlots();
    PlaceBadge();
}

Dealer::~Dealer() {
    // Left to themselves the members would go in reverse order of declaration, places_ before
    // owner_; these calls make the node go first.
    owner_.Destroy();
    places_.clear();
}

CardSlot* Dealer::MakePlace(const std::string& name, const CardSlotConfig& config) {
    // Each place has its own heap allocation, so the pointer returned stays valid when places_
    // grows; places_ keeps ownership.
    places_.push_back(std::make_unique<CardSlot>(game_, node_, name, config));
    CardSlot* place = places_.back().get();
    // Every place waits off line until a game puts it on line.
    place->acceptDrops = false;
    place->ShowFrame(false);
    place->ShowIcon(false);
    return place;
}

std::vector<CardSlot*> Dealer::AllPlaces() const {
    return {ShuffleProLeftHand,
            ShuffleProRightHand,
            ShuffleProReadyPile,
            Pile,
            EnemyHand,
            EnemyMeld1,
            EnemyMeld2,
            EnemyMeld3,
            PlayerHand,
            PlayerMeld1,
            PlayerMeld2,
            PlayerMeld3,
            Swap,
            Center,
            Trash,
            PileRevealed};
}

void Dealer::BuildDirectionTable() {
    // The move check holds the one direction table; this map is its copy for readers of places.
    for (int32_t i = 0; i < TableView::kPlaces; ++i) {
        const auto from = static_cast<CardSlotType>(i);
        if (!Destinations(from).empty()) ValidCardDirection[from] = Destinations(from);
    }
}

void Dealer::setCardPoints() {
    SetCardPoints(game_.deck(), *this);
}
