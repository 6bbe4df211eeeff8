/*
 * Hands the computer players' presses straight to the handlers of the play screen's widgets. Each
 * call looks its widget up through the context, so no widget is needed yet when this object is
 * built.
 */
#include "playscreen/play_controls.h"

#include "platform/node.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/flip_top_pile_card.h"
#include "playscreen/play_context.h"

platform::Vec3 PlayControls::SortButtonPosition(AiSide side) const {
    Buttons_Manager_Playing& buttons = game_.buttonsManagerPlaying();
    const platform::Node& button = side == AiSide::ENEMY ? buttons.ButtonSortEnemyHandCards
                                                         : buttons.ButtonSortPlayerHandCards;
    // World coordinates as of this call: a position the caller keeps goes stale once the button
    // moves.
    return button.WorldPosition();
}

void PlayControls::PressSortButton(AiSide side) {
    Buttons_Manager_Playing& buttons = game_.buttonsManagerPlaying();
    if (side == AiSide::ENEMY) {
        buttons.OnSortEnemyHandCards();
    } else {
        buttons.OnSortPlayerHandCards();
    }
}

void PlayControls::PressStockButton() {
    game_.flipTopPileCard().OnFlipTopPileCard();
}

void PlayControls::HideGoodGameByeMessageBubble(float hideDelay) {
    game_.buttonsManagerPlaying().HideGoodGameByeMessageBubble(hideDelay);
}
