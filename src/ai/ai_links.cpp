// The widgets around the table that the machine presses or moves, reached through the
// controls the play screen lends it: its side's sort button, the stock button, the goodbye
// bubble; and where the connection status picture stands.
#include "ai/ai.h"
#include "ai/ai_controls.h"
#include "platform/engine.h"
#include "table/room.h"
#include "table/table_context.h"

using platform::Vec3;

Vec3 Ai::OwnSortButtonPosition() const {
    return controls_ ? controls_->SortButtonPosition(AI_PLAYING_SIDE) : Vec3{0, 0, 0};
}

void Ai::PressOwnSortButton() {
    if (controls_) controls_->PressSortButton(AI_PLAYING_SIDE);
}

void Ai::PressStockButton() {
    if (controls_) controls_->PressStockButton();
}

void Ai::HideGoodGameByeMessageBubble(float hideDelay) {
    if (controls_) controls_->HideGoodGameByeMessageBubble(hideDelay);
}

Vec3 Ai::ConnectionStatusImagePosition() const {
    // The online status picture stands in the top right-hand corner (it comes with online
    // play).
    return {game_.room().Width() - 1.2f, game_.room().Height() - 0.8f, 0};
}
