// The exit button: the two-tap exit, its pulsing ring, and its moves around the undo and
// reject pop-ups.
#include "ai/ai.h"
#include "ai/ai_player.h"
#include "app/game.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/pile_hint.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/undo_meld.h"
#include "table/winderr.h"

using platform::Ease;

namespace {

constexpr float kArmedHold = 1.5f;  // how long an armed button waits for the second tap
constexpr float kLeaveX = 1.5f;     // beyond the edge, where the button goes as the game ends

}  // namespace

void Buttons_Manager_Playing::OnExitGame() {
    const float x = ButtonExitGame.localPosition.x;
    if (x == ExitRestX()) {
        // Armed: the button comes in, waits for a second tap and goes back to rest.
        engine_.tweens.Kill(ButtonExitGame);
        SlideX(ButtonExitGame, ExitArmedX()).OnComplete([this] {
            engine_.tweens.DelayedCall(ButtonExitGame, kArmedHold, [this] {
                SlideX(ButtonExitGame, ExitRestX()).OnComplete([this] { ShowChatButton(); });
            });
        });
        game_.undoMeld().Duck();
        HideChatButton();
    } else if (x == ExitArmedX()) {
        LeaveGame();
    }
    // Anywhere else the button is moving: the tap is ignored.
}

void Buttons_Manager_Playing::LeaveGame() {
    if (IsOnline()) {
        // The online layer, once it exists, says goodbye to the other device, leaves the
        // room and stops replaying the other player's moves here.
    }
    game_.ai().Abort();
    game_.aiPlayer().Abort();
    ButtonExitGame.touch->enabled = false;
    game_.gameManager().SetGameState(GameState::Idle);
    game_.pileHint().Hide();
    game_.dealer().HideAllSlots(true);
    HideExitHint();
    game_.winderr().HideBoard(true);
    HideChatButton();
    HideGoodGameByeMessageBubble(0);

    engine_.tweens.Kill(ButtonExitGame);
    PushAnimation(ButtonExitGame, [this] {
        HideButtons(0, true);
        SlideX(ButtonExitGame, worldScreenWidth + kLeaveX).OnComplete([this] {
            game_.dealer().GoToMainMenu(0);
        });
    });
}

void Buttons_Manager_Playing::ShowExitHint() {
    // Started again it begins over rather than run two pulses at once.
    engine_.tweens.Kill(ExitHint);
    ExitHint.localPosition.x = 0;
    ExitHint.localPosition.y = 0;
    // The scale tween is only the 1 s wait: the ring is still hidden.
    engine_.tweens.Scale(ExitHint, ScaleNormal, 1).OnComplete([this] {
        ExitHint.sprite->visible = true;
        ShowingExitHint = true;
        ExitHint.localScale = {1, 1, 1};
        ExitHint.SetAlpha(0.333f);
        engine_.tweens.Scale(ExitHint, 1.75f, 2).SetLoops(-1, platform::LoopType::Restart);
        engine_.tweens.Fade(ExitHint, 0, 2)
            .SetEase(Ease::OutSine)
            .SetLoops(-1, platform::LoopType::Restart);
    });
}

void Buttons_Manager_Playing::HideExitHint() {
    ShowingExitHint = false;
    ExitHint.sprite->visible = false;
    engine_.tweens.Kill(ExitHint);
}

void Buttons_Manager_Playing::MoveExitButtonOutOfTheScreen() {
    engine_.tweens.Kill(ButtonExitGame);
    SlideX(ButtonExitGame, HiddenX());
    HideChatButton();
}

void Buttons_Manager_Playing::ShowExitButtonForUndoMeld() {
    if (!IsDuringATurn(game_.gameManager().gameState())) return;
    engine_.tweens.Kill(ButtonExitGame);
    engine_.tweens.DelayedCall(ButtonExitGame, 1, [this] {
        SlideX(ButtonExitGame, ExitRestX());
        ShowChatButton();
    });
}

void Buttons_Manager_Playing::MoveExitButtonBackToScreenEdge() {
    if (ButtonExitGame.localPosition.x < ExitRestX()) {
        engine_.tweens.Kill(ButtonExitGame);
        SlideX(ButtonExitGame, ExitRestX());
    }
    HideExitHint();
    ShowChatButton();
}
