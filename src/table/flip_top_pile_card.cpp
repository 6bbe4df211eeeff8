#include "table/flip_top_pile_card.h"

#include <cmath>

#include "app/game.h"
#include "platform/engine.h"
#include "playscreen/pile_hint.h"
#include "settings/table.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/room.h"

namespace {

// The stock's x on a phone; a tablet moves the stock in (and the button with it).
constexpr float kPhoneX = -6.9f;
// Behind every card: the turned-up card beside the stock stays touchable where they overlap.
constexpr float kDepth = 1;

}  // namespace

FlipTopPileCard::FlipTopPileCard(Game& game)
    : game_(game),
      engine_(game.engine()),
      node_(game.engine().root().AddChild("FlipTopPileCard")),
      nodeLife_(node_.LifeToken()) {
    node_.localPosition = {kPhoneX, 0, kDepth};
    // A face-down stock card at the table's scale, with a little to spare for a finger.
    const float w = 0.75f * Card::kWidth / 2 + 0.1f;
    const float h = 0.75f * Card::kHeight / 2 + 0.1f;
    node_.sprite = platform::Sprite{.picture = "Table/SlotFrame", .size = {2 * w, 2 * h, 0}};
    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Box;
    touch.halfExtents = {w, h, 0};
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
    if (game_.table().SCREEN_TYPE == Table::ScreenType::Tablet) {
        const bool eightWide = std::abs(game_.room().WorldScreenWidth - 8) < 1e-4f;
        node_.localPosition.x = eightWide ? -5.25f : -4.25f;
    }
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
