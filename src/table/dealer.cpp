// The dealer's construction: its node, its sixteen places, the direction table.
#include "table/dealer.h"

#include "platform/engine.h"
#include "settings/table.h"
#include "table/card_points.h"
#include "table/card_slot.h"
#include "table/table_context.h"

// Builds the table's fixed parts once: a node under the engine's root, the places hung on it, and
// the map of permitted card moves. The places must exist before SLOTS copies their pointers and
// before AdjustSlots moves them. Later the drop handling looks up that map by the source place's
// type.
Dealer::Dealer(TableContext& game)
    : game_(game), engine_(game.engine()), owner_(game.engine().root(), "Dealer"), node_(*owner_) {
    EnemyIsAI = !game.options().hotseat;
    MakePlaces();
    SLOTS = {Pile,       Center,     Trash,       EnemyHand,   EnemyMeld1, EnemyMeld2,
             EnemyMeld3, PlayerHand, PlayerMeld1, PlayerMeld2, PlayerMeld3};
    BuildDirectionTable();
    AdjustSlots();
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
    using T = CardSlotType;
    // Keyed by source type; a source without an entry, such as Trash, can send a card nowhere.
    // Trash is listed under Center alone. A meld sends only to its own side's other melds:
    // PlayerMeld1 to PlayerMeld3 passes, PlayerMeld1 to EnemyMeld1 is refused.
    ValidCardDirection = {
        {T::Pile,
         {T::EnemyMeld1, T::EnemyMeld2, T::EnemyMeld3, T::Center, T::PlayerMeld1, T::PlayerMeld2,
          T::PlayerMeld3}},
        {T::Center,
         {T::EnemyMeld1, T::EnemyMeld2, T::EnemyMeld3, T::Trash, T::PlayerMeld1, T::PlayerMeld2,
          T::PlayerMeld3}},
        {T::Swap, {T::EnemyHand, T::PlayerHand}},
        {T::EnemyHand,
         {T::EnemyMeld1, T::EnemyMeld2, T::EnemyMeld3, T::Center, T::Swap, T::PlayerMeld1,
          T::PlayerMeld2, T::PlayerMeld3}},
        {T::EnemyMeld1, {T::EnemyMeld2, T::EnemyMeld3}},
        {T::EnemyMeld2, {T::EnemyMeld1, T::EnemyMeld3}},
        {T::EnemyMeld3, {T::EnemyMeld1, T::EnemyMeld2}},
        {T::PlayerHand,
         {T::EnemyMeld1, T::EnemyMeld2, T::EnemyMeld3, T::Center, T::Swap, T::PlayerMeld1,
          T::PlayerMeld2, T::PlayerMeld3}},
        {T::PlayerMeld1, {T::PlayerMeld2, T::PlayerMeld3}},
        {T::PlayerMeld2, {T::PlayerMeld1, T::PlayerMeld3}},
        {T::PlayerMeld3, {T::PlayerMeld1, T::PlayerMeld2}},
    };
}

void Dealer::setCardPoints() {
    SetCardPoints(game_.deck(), *this);
}
