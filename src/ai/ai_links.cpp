// The widgets around the table that the machine presses or moves: its side's sort button,
// the stock button, the exit button, the goodbye bubble and the connection status picture.
// Where a widget is not on the table (a test table, a scene without the play-screen
// buttons) the machine does what the widget would have done to the table, or nothing.
#include "ai/ai.h"
#include "app/game.h"
#include "platform/engine.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/flip_top_pile_card.h"
#include "table/room.h"

using platform::Vec3;

Vec3 Ai::OwnSortButtonPosition() const {
    // The sort buttons stand on the right-hand edge beside each hand.
    const float s = AI_PLAYING_SIDE == AiSide::ENEMY ? 1.f : -1.f;
    return {game_.room().Width() - 0.9f, s * 3.3f, 0};
}

void Ai::PressOwnSortButton() {
    MY_HAND->ToogleSortHand();
}

void Ai::PressStockButton() {
    game_.flipTopPileCard().OnFlipTopPileCard();
}

void Ai::MoveExitButtonBackToScreenEdge() {}

void Ai::HideGoodGameByeMessageBubble(float) {}

Vec3 Ai::ConnectionStatusImagePosition() const {
    return {game_.room().Width() - 1.2f, game_.room().Height() - 0.8f, 0};
}
