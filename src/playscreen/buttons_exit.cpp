// The exit button: the two-tap exit, its pulsing ring, and its moves around the undo and
// reject pop-ups.
#include "ai/ai.h"
#include "ai/ai_player.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/pile_hint.h"
#include "playscreen/play_context.h"
#include "playscreen/undo_meld.h"
#include "playscreen/winderr.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/online_link.h"

using platform::Ease;

namespace {

constexpr float kArmedHold = 1.5f;  // how long an armed button waits for the second tap
constexpr float kAwayX = 5;         // beyond the edge, out of reach while the rematch is asked

}  // namespace

float Buttons_Manager_Playing::ExitX(ExitPlace place) const {
    switch (place) {
        case ExitPlace::Rest:
            return ExitRestX();
        case ExitPlace::Armed:
            return ExitArmedX();
        case ExitPlace::Away:
            return worldScreenWidth + kAwayX;
        default:
            return HiddenX();
    }
}

// The button is moving while its slide runs; a slide cut short (its tweens stopped) counts
// as arrived, so the next tap is answered.
Buttons_Manager_Playing::ExitPlace Buttons_Manager_Playing::ExitButtonPlace() const {
    return exitSlide_.IsActive() ? ExitPlace::Moving : exitTo_;
}

void Buttons_Manager_Playing::SlideExit(ExitPlace to, std::function<void()> then) {
    exitFrom_ = ExitButtonPlace() == ExitPlace::Moving ? exitFrom_ : exitTo_;
    exitTo_ = to;
    exitSlide_ = SlideX(ButtonExitGame, ExitX(to));
    if (then) exitSlide_.OnComplete(std::move(then));
}

void Buttons_Manager_Playing::PutExit(ExitPlace to) {
    exitSlide_.Kill();
    ButtonExitGame.localPosition.x = ExitX(to);
    exitTo_ = to;
}

bool Buttons_Manager_Playing::ArmingOrDisarming() const {
    if (ExitButtonPlace() != ExitPlace::Moving) return false;
    return exitTo_ == ExitPlace::Armed ||
           (exitFrom_ == ExitPlace::Armed && exitTo_ == ExitPlace::Rest);
}

void Buttons_Manager_Playing::OnExitGame() {
    const ExitPlace place = ExitButtonPlace();
    if (place == ExitPlace::Rest) {
        // Armed: the button comes in, waits for a second tap and goes back to rest.
        engine_.tweens.Kill(ButtonExitGame);
        SlideExit(ExitPlace::Armed, [this] {
            engine_.tweens.DelayedCall(ButtonExitGame, kArmedHold, [this] {
                SlideExit(ExitPlace::Rest, [this] { ShowChatButton(); });
            });
        });
        game_.undoMeld().Duck();
        HideChatButton();
    } else if (place == ExitPlace::Armed || ArmingOrDisarming()) {
        // A quick second press counts as soon as the first has started to arm the button.
        LeaveGame();
    }
    // Anywhere else the button is moving or out of sight: the tap is ignored.
}

void Buttons_Manager_Playing::LeaveGame(std::function<void()> then) {
    OnlineLink* link = game_.gameManager().onlineLink;
    if (IsOnline() && link) link->LeaveOnlineGame();
    game_.ai().Abort();
    game_.aiPlayer().Abort();
    ButtonExitGame.touch->enabled = false;
    game_.gameManager().SetGameState(GameState::Idle);
    game_.pileHint().Hide();
    HideButtons(0.125f, false);
    game_.dealer().HideAllSlots();
    HideExitHint();
    game_.winderr().HideBoard(true);
    HideChatButton();
    HideGoodGameByeMessageBubble(0);
    SendRematchDialogAway();

    engine_.tweens.Kill(ButtonExitGame);
    PushAnimation(ButtonExitGame, [this, then = std::move(then)] {
        HideButtons(0, true);
        SlideExit(ExitPlace::Hidden, [this, then] {
            game_.ai().Abort();
            if (!then) return game_.dealer().GoToMainMenu(0);
            game_.dealer().HideAllSlots();
            then();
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
    SlideExit(ExitPlace::Hidden);
    HideChatButton();
}

void Buttons_Manager_Playing::ShowExitButtonForUndoMeld() {
    if (!IsDuringATurn(game_.gameManager().gameState())) return;
    engine_.tweens.Kill(ButtonExitGame);
    engine_.tweens.DelayedCall(ButtonExitGame, 1, [this] {
        SlideExit(ExitPlace::Rest);
        ShowChatButton();
    });
}

void Buttons_Manager_Playing::MoveExitButtonBackToScreenEdge() {
    // Armed, or on its way in or out of the armed place: back to rest on the edge.
    const bool moving = ExitButtonPlace() == ExitPlace::Moving;
    if (exitTo_ == ExitPlace::Armed || (moving && exitFrom_ == ExitPlace::Armed)) {
        engine_.tweens.Kill(ButtonExitGame);
        SlideExit(ExitPlace::Rest);
    }
    HideExitHint();
    ShowChatButton();
}
