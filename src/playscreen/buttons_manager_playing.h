#pragma once
// The controls at the right edge of the play screen: the exit button (two taps during play,
// one after a game, with its pulsing ring), the two sort buttons of the swap phase, and, for
// online play, the rematch dialog with its two swords and the good-game bubble shown when
// the opponent leaves. Everything slides in and out horizontally; every pending step is a
// tween on the node it moves, so stopping that node's tweens cancels it. The exit button is
// at rest on the edge (half visible), armed further in, out of sight, or moving; its moves
// keep that state, which is never read back from where the button is drawn. It lives the
// whole run.
//
// The source is split by concern: buttons_manager_playing.cpp (the nodes, showing and hiding,
// the sort buttons, the end of a game), buttons_exit.cpp (the exit button and its ring),
// rematch_dialog.cpp (the rematch dialog and the good-game bubble).
#include <functional>
#include <string>

#include "platform/keys.h"
#include "platform/owned_node.h"
#include "platform/tween.h"
#include "playscreen/playscreen_nodes.h"
#include "table/table_events.h"
#include "ui/fitted_text.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class PlayContext;

class Buttons_Manager_Playing {
    // First: the nodes below are made under root_.
    PlayContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode root_;

  public:
    explicit Buttons_Manager_Playing(PlayContext& game);
    ~Buttons_Manager_Playing();
    Buttons_Manager_Playing(const Buttons_Manager_Playing&) = delete;
    Buttons_Manager_Playing& operator=(const Buttons_Manager_Playing&) = delete;

    // --- the nodes ---
    platform::Node& ButtonSortEnemyHandCards;
    platform::Node& ButtonExitGame;
    platform::Node& ButtonSortPlayerHandCards;
    platform::Node& ExitHint;  // the ring over the exit button (its child)
    platform::Node& GoodGameByeMessageBubble;
    platform::Node& RematchDialogBox;
    platform::Node& RematchTitleText;
    platform::Node& PlayAgainText;  // a local game's question, where the swords stand online
    platform::Node& RematchButtonYes;
    platform::Node& RematchButtonNo;
    platform::Node& RematchPlayerSword;
    platform::Node& RematchEnemySword;
    platform::Node& remotePlayerPleaseWaitSpinImage;

    bool ShowingExitHint = false;
    bool NowSortingPlayerHand = false;  // the player's sort button is being pushed

    // Button scale at rest and at the top of a push (smaller on tablets), how far in from the
    // right edge a shown button stands and how far beyond it a hidden one waits, and the half
    // width and half height of the screen, all fixed at start.
    float ScaleNormal = 1;
    float ScalePush = 1.2f;
    float InsideScreen = 1.5f;
    float OutsideScreen = 1.5f;
    float worldScreenWidth = 0;
    float worldScreenHeight = 0;

    // The chat's button, shown and hidden with the others in an online game; set by the
    // online layer (a local game has no chat).
    // The online opponent's name, for the result line (the online layer sets it).
    std::function<std::string()> opponentName;
    std::function<void(float delay)> showChatButton;
    std::function<void(float delay)> hideChatButton;

    // --- showing and hiding ---
    void ShowButtons(float delay);
    void HideButtons(float delay, bool sortOnly);

    // --- the sort buttons (swap phase only) ---
    void OnSortEnemyHandCards();
    void OnSortPlayerHandCards();

    // --- the exit button ---
    // During play the first tap arms the button for 2 s and a second tap leaves; once the
    // button stands armed (after a game) one tap leaves. A tap while it moves does nothing.
    void OnExitGame();
    // Leaves the game as the exit button does: the table cleared, then `then` (by default the
    // main menu).
    void LeaveGame(std::function<void()> then = {});
    // The play screen's keys: on the end-of-game dialog Enter presses its yes and Escape its
    // no; otherwise Escape is the exit button. True when the key was used.
    bool OnKey(platform::GameKey key);
    void ShowExitHint();
    void HideExitHint();
    // Out of the way of the undo and reject pop-ups, and back when they go.
    void MoveExitButtonOutOfTheScreen();
    void ShowExitButtonForUndoMeld();
    // Back to rest on the edge if it stands further in.
    void MoveExitButtonBackToScreenEdge();

    // The end-of-game controls: locally the exit button armed with its ring, then the dialog
    // saying the result and asking to play again; online the rematch dialog.
    void GameFinishedShowButtons();
    // The word key of the last game's result ("_YOU_WIN_", "_YOU_LOSE_" or "_TIE_").
    const char* ResultKey() const;
    std::string ResultWords(bool local) const;
    // Where the dialog's title and question must fit.
    static ui::TextBox RematchTitleBox();
    static ui::TextBox PlayAgainBox();
    // The dialog stands on the screen, or is on its way in.
    bool RematchDialogOffered() const { return rematchOffered_; }

    // --- the rematch dialog and the good-game bubble ---
    // Locally yes starts a new game on the play scene and no returns to the main menu.
    void PlayerWantRematch();
    void PlayerDoNotWantRematch();
    // A rematch wish arrived (isMine: the local player's own).
    void RematchRequested(bool isMine);
    // The two halves of RematchRequested, once it is known whether both players want it.
    void ShowBothWantRematch(bool isMine);
    void ShowFirstRematchWish(bool isMine);
    void EnemyDoNotWantRematch();
    void ShowGoodGameByeMessageBubble();
    void HideGoodGameByeMessageBubble(float hideDelay);
    void HideRematchDialogBox();
    // At once, when the table is left with the dialog standing.
    void SendRematchDialogAway();

    // The exit button's places, and where it is: standing at one, or moving between two.
    enum class ExitPlace { Rest, Armed, Hidden, Away, Moving };
    ExitPlace ExitButtonPlace() const;
    // On its way into the armed place, or back from it to rest.
    bool ArmingOrDisarming() const;
    // The end-of-game dialog has arrived and answers.
    bool RematchDialogUp() const;
    float ExitRestX() const { return worldScreenWidth; }
    float ExitArmedX() const { return worldScreenWidth - InsideScreen; }
    float HiddenX() const { return worldScreenWidth + OutsideScreen; }

  private:
    // Reacts to the table's phases and changes.
    void WatchTable();
    Subscriptions watch_;
    void BuildRematchDialog();
    // The dialog's scale that keeps it between the two rows of cards.
    float RematchDialogScale();
    // Resets the dialog for a new end of game and slides it in after 5 s.
    void OfferRematchDialog(bool local);
    void StartLocalRematch();
    void BindTaps();
    // Plays the push sound and pulses the button's scale; `done` runs when it is back.
    platform::Tween PushAnimation(platform::Node& button, std::function<void()> done = {});
    platform::Tween SlideX(platform::Node& node, float x, float duration = 0.5f);
    // The exit button's moves: a slide to `to` (`then` runs once it stands there), and a jump.
    float ExitX(ExitPlace place) const;
    void SlideExit(ExitPlace to, std::function<void()> then = {});
    void PutExit(ExitPlace to);

    void LeaveAfterNoRematch();
    bool IsOnline() const;
    void ShowChatButton();
    void HideChatButton();

    platform::Tween playerSortPush_;
    // The exit button's place, or where its slide (from exitFrom_) is taking it.
    ExitPlace exitTo_ = ExitPlace::Hidden;
    ExitPlace exitFrom_ = ExitPlace::Hidden;
    platform::Tween exitSlide_;
    GameState result_ = GameState::NoWinner;
    bool rematchOffered_ = false;
};
