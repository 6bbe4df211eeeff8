#include "playscreen/table_keys.h"

#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/flip_top_pile_card.h"
#include "playscreen/play_context.h"
#include "playscreen/reject_card.h"
#include "playscreen/undo_meld.h"
#include "settings/language_manager.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"

namespace {

constexpr float kCaptionHeight = 0.42f;
constexpr float kCaptionAbove = 1.0f;        // over the button's middle, clear of its rim
constexpr unsigned kCaptionGold = 0xF4C542;  // the table's highlight

// A mouse resting on the button shows its key above it ("Key D").
void CaptionOnHover(PlayContext& game, platform::Node& button, const char* key) {
    if (!button.touch) return;
    // The buttons outlive the play scene: each game's scene finds the caption already made.
    platform::Node* made = button.Find("KeyCaption");
    platform::Node& caption = made ? *made : button.AddChild("KeyCaption");
    caption.localPosition = {0, kCaptionAbove, -0.05f};
    caption.text = platform::Text{.text = "",
                                  .height = kCaptionHeight,
                                  .color = platform::Color::FromHex(kCaptionGold),
                                  .bold = true,
                                  .visible = false};
    button.touch->onHover = [&game, &caption, key](bool over) {
        caption.text->text = game.languageManager().GetWord("_KEY_HINT_") + " " + key;
        caption.text->visible = over;
    };
}

// The table's own hint: the card on offer pulses, in the player's turn while nothing moves
// (a pulse stops the card's animations).
void PointOutTheOffer(PlayContext& game) {
    Dealer& dealer = game.dealer();
    if (game.gameManager().gameState() != GameState::PlayersTurn) return;
    if (game.deck().deckIsBusy || dealer.TopPileCardAnimationRunningNotToFaceUp) return;
    dealer.HintTopCardInPile();
    dealer.HintCardInCenter();
}

}  // namespace

bool PressLikeAClick(platform::Node& button) {
    if (!button.ActiveInHierarchy() || !button.touch || !button.touch->enabled) return false;
    if (!button.touch->onClick) return false;
    button.touch->onClick();
    return true;
}

void ListenForTableKeys(PlayContext& game, platform::Node& owner) {
    Buttons_Manager_Playing& buttons = game.buttonsManagerPlaying();
    CaptionOnHover(game, game.flipTopPileCard().node(), "D");
    CaptionOnHover(game, buttons.ButtonSortPlayerHandCards, "S");
    CaptionOnHover(game, game.undoMeld().button().button(), "U");
    CaptionOnHover(game, game.rejectCard().button().button(), "R");
    CaptionOnHover(game, buttons.ButtonExitGame, "Esc");
    game.engine().keys.Listen(owner, [&game](platform::GameKey key) {
        using platform::GameKey;
        switch (key) {
            case GameKey::Escape:
                // The exit button: the first press arms it, the second leaves.
                game.buttonsManagerPlaying().OnExitGame();
                return true;
            case GameKey::Draw:
                PressLikeAClick(game.flipTopPileCard().node());
                return true;
            case GameKey::Sort:
                PressLikeAClick(game.buttonsManagerPlaying().ButtonSortPlayerHandCards);
                return true;
            case GameKey::Undo:
                PressLikeAClick(game.undoMeld().button().button());
                return true;
            case GameKey::Reject:
                PressLikeAClick(game.rejectCard().button().button());
                return true;
            case GameKey::Hint:
                PointOutTheOffer(game);
                return true;
            default:
                return false;
        }
    });
}
