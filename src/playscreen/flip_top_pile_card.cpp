#include "playscreen/flip_top_pile_card.h"

#include <cmath>

#include "platform/engine.h"
#include "playscreen/pile_hint.h"
#include "playscreen/play_context.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/table_events.h"

namespace {

constexpr float kSpare = 0.1f;
// Behind every card: the turned-up card beside the stock stays touchable where they overlap.
constexpr float kDepth = 1;

}  // namespace

FlipTopPileCard::FlipTopPileCard(PlayContext& game)
    : game_(game),
      engine_(game.engine()),
      owner_(game.engine().root(), "FlipTopPileCard"),
      node_(*owner_) {
    WatchTable();
    node_.localPosition = {0, 0, kDepth};
    node_.sprite = platform::Sprite{.picture = "Table/SlotFrame"};
    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Box;
    touch.enabled = false;
    touch.onClick = [this] { OnTap(); };
    node_.touch = touch;
    OnSceneStart();
}

FlipTopPileCard::~FlipTopPileCard() = default;

void FlipTopPileCard::OnSceneStart() {
    node_.sprite->visible = false;
    // Over the stock, wherever the screen type put it (further in on a tablet), as large as
    // a stock card with a little to spare for a finger.
    const CardSlot& pile = *game_.dealer().Pile;
    node_.localPosition.x = pile.node().WorldPosition().x;
    node_.localPosition.y = pile.node().WorldPosition().y;
    const platform::Vec3 scale = pile.node().LossyScale();
    const float w = std::abs(scale.x) * Card::kWidth / 2 + kSpare;
    const float h = std::abs(scale.y) * Card::kHeight / 2 + kSpare;
    node_.touch->halfExtents = {w, h, 0};
    node_.sprite->size = {2 * w, 2 * h, 0};
}

// A finger presses for the sides the local user plays; the program presses for its own side
// through OnFlipTopPileCard. Before the first turn either side may turn the first card up.
void FlipTopPileCard::OnTap() {
    const bool firstCard = game_.gameManager().gameState() == GameState::SwappingDone;
    if (firstCard || game_.dealer().TouchedHereThisTurn()) OnFlipTopPileCard();
}

void FlipTopPileCard::OnFlipTopPileCard() {
    if (game_.deck().deckIsBusy) return;
    // A refused press (a side at its limit, an empty stock) leaves the button as it was: the
    // side may still turn a card up once it has undone the meld that put it at its limit.
    if (!game_.dealer().FlipTopPileCard()) return;
    game_.pileHint().Hide();
    DisableButtonFlipTopPileCard();
}

void FlipTopPileCard::EnableButtonFlipTopPileCard() {
    node_.touch->enabled = true;
}

void FlipTopPileCard::DisableButtonFlipTopPileCard() {
    node_.touch->enabled = false;
}

bool FlipTopPileCard::ButtonEnabled() const {
    return node_.touch->enabled;
}

void FlipTopPileCard::WatchTable() {
    TableEvents& events = game_.events();
    watch_.Add(
        events.SubscribePhases({GameState::Idle, GameState::GameRematch, GameState::ShuffleCards},
                               [this](GameState) { DisableButtonFlipTopPileCard(); }));
    watch_.Add(events.SubscribePhases({GameState::SwappingDone, GameState::PlayersTurn},
                                      [this](GameState) { EnableButtonFlipTopPileCard(); }));
    // Nobody plays the opponent for this device: the local user turns its stock card up.
    watch_.Add(events.SubscribePhases({GameState::EnemysTurn}, [this](GameState) {
        if (!game_.dealer().EnemyIsAI) EnableButtonFlipTopPileCard();
    }));
}
