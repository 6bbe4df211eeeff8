#include "table/flip_top_pile_card.h"

#include <cmath>

#include "app/game.h"
#include "platform/engine.h"
#include "playscreen/pile_hint.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"

namespace {

constexpr float kSpare = 0.1f;
// Behind every card: the turned-up card beside the stock stays touchable where they overlap.
constexpr float kDepth = 1;

}  // namespace

FlipTopPileCard::FlipTopPileCard(Game& game)
    : game_(game),
      engine_(game.engine()),
      node_(game.engine().root().AddChild("FlipTopPileCard")),
      nodeLife_(node_.LifeToken()) {
    node_.localPosition = {0, 0, kDepth};
    node_.sprite = platform::Sprite{.picture = "Table/SlotFrame"};
    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Box;
    touch.enabled = false;
    touch.onClick = [this] { OnFlipTopPileCard(); };
    node_.touch = touch;
    OnSceneStart();
}

FlipTopPileCard::~FlipTopPileCard() {
    if (!nodeLife_.expired()) node_.Destroy();
}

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

void FlipTopPileCard::OnFlipTopPileCard() {
    if (game_.deck().deckIsBusy) return;
    game_.dealer().FlipTopPileCard();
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
