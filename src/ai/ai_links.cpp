// The widgets around the table that the machine presses or moves: its side's sort button,
// the stock button, the goodbye bubble and the connection status picture.
#include "ai/ai.h"
#include "app/game.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "table/flip_top_pile_card.h"
#include "table/room.h"

using platform::Vec3;

Vec3 Ai::OwnSortButtonPosition() const {
    Buttons_Manager_Playing& buttons = game_.buttonsManagerPlaying();
    const platform::Node& button = AI_PLAYING_SIDE == AiSide::ENEMY
                                       ? buttons.ButtonSortEnemyHandCards
                                       : buttons.ButtonSortPlayerHandCards;
    return button.WorldPosition();
}

void Ai::PressOwnSortButton() {
    Buttons_Manager_Playing& buttons = game_.buttonsManagerPlaying();
    if (AI_PLAYING_SIDE == AiSide::ENEMY) {
        buttons.OnSortEnemyHandCards();
    } else {
        buttons.OnSortPlayerHandCards();
    }
}

void Ai::PressStockButton() {
    game_.flipTopPileCard().OnFlipTopPileCard();
}

void Ai::HideGoodGameByeMessageBubble(float hideDelay) {
    game_.buttonsManagerPlaying().HideGoodGameByeMessageBubble(hideDelay);
}

Vec3 Ai::ConnectionStatusImagePosition() const {
    // The online status picture stands in the top right-hand corner (it comes with online
    // play).
    return {game_.room().Width() - 1.2f, game_.room().Height() - 0.8f, 0};
}
