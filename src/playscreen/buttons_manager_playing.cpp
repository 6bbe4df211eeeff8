// The play-screen buttons: their nodes, showing and hiding them, the sort buttons of the swap
// phase, the push animation and the end-of-game controls.
#include "playscreen/buttons_manager_playing.h"

#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/sound_manager.h"
#include "settings/table.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "table/room.h"
#include "table/table_events.h"

using platform::Ease;
using platform::Node;
using platform::Vec3;

namespace {

constexpr float kButtonDiameter = 1.2f;
// The ring is a child of the exit button, so the button's scale applies to it as well: at the
// tablet scale of 0.75 it is drawn 1.08 across.
constexpr float kRingDiameter = 1.44f;
constexpr Vec3 kBubbleSize{3.2f, 1.92f, 0};
// Over the cards lying on the table, under a card being dragged.
constexpr float kButtonDepth = -30;
// A smaller depth is nearer to the viewer, so at -35 the good-game bubble lies over the buttons at
// -30.
constexpr float kDialogDepth = -35;
// Before the online status light and the opponent's name, behind the veil of a lost
// connection: nothing lies on the end-of-game dialog.
constexpr float kRematchDialogDepth = -48;
// The sort buttons stand beside the hand they sort; the exit button in the middle.
constexpr float kEnemyRowY = 3.3f;
constexpr float kPlayerRowY = -3.3f;

// The x given here is only provisional: the constructor moves all three buttons to HiddenX() once
// the screen width is known.
Node& EdgeButton(Node& parent, const char* name, const char* picture, float x, float y) {
    return playscreen::RoundButton(parent, name, picture, kButtonDiameter, {x, y, kButtonDepth});
}

// Both sort handlers ask this first, so a press outside these two phases has no effect on the
// hands.
bool IsSwapPhase(GameState state) {
    return state == GameState::Swapping || state == GameState::SwappingDone;
}

// W and H are half the screen's width and height. The bubble is parked above the top edge: its
// centre is at H + 2 and half its height is 0.96, so its lower edge is at H + 1.04, just out of
// sight.
Node& MakeBubble(Node& parent, float W, float H) {
    Node& bubble =
        playscreen::PictureNode(parent, "GoodGameByeMessageBubble", "PlayScreen/GoodGameBubble",
                                kBubbleSize, {W - 2.2f, H + 2, kDialogDepth});
    Node& words = bubble.AddChild("Words");
    words.localPosition = {0, 0.1f, -0.01f};
    words.text = platform::Text{
        .text = "", .height = 0.42f, .color = platform::Color::FromHex(0x2B2420), .bold = true};
    return bubble;
}

}  // namespace

// The initialisers run in the order the header declares the members, not in the order written
// here. The nodes need root_, the dialog's parts need RematchDialogBox, and RematchEnemySword
// looks up the "Swords" node that RematchPlayerSword creates, so it must stay declared after it.
Buttons_Manager_Playing::Buttons_Manager_Playing(PlayContext& game)
    : game_(game),
      engine_(game.engine()),
      root_(game.engine().root(), "Buttons_Manager_Playing"),
      ButtonSortEnemyHandCards(EdgeButton(*root_, "ButtonSortEnemyHandCards",
                                          "PlayScreen/ButtonSortEnemy", 0, kEnemyRowY)),
      ButtonExitGame(EdgeButton(*root_, "ButtonExitGame", "PlayScreen/ButtonExit", 0, 0)),
      ButtonSortPlayerHandCards(EdgeButton(*root_, "ButtonSortPlayerHandCards",
                                           "PlayScreen/ButtonSortPlayer", 0, kPlayerRowY)),
      ExitHint(playscreen::PictureNode(ButtonExitGame, "ExitHint", "PlayScreen/ExitRing",
                                       {kRingDiameter, kRingDiameter, 0}, {0, 0, -0.01f},
                                       /*visible=*/false)),
      GoodGameByeMessageBubble(MakeBubble(*root_, game.room().Width(), game.room().Height())),
      RematchDialogBox(playscreen::PictureNode(*root_, "RematchDialogBox",
                                               "PlayScreen/RematchDialog", {3.84f, 4.48f, 0},
                                               {0, 0, kRematchDialogDepth})),
      RematchTitleText(RematchDialogBox.AddChild("RematchTitleText")),
      PlayAgainText(RematchDialogBox.AddChild("PlayAgainText")),
      RematchButtonYes(playscreen::RoundButton(RematchDialogBox, "RematchButtonYes",
                                               "PlayScreen/ButtonYes", 1.1f,
                                               {-0.9f, -1.45f, -0.02f})),
      RematchButtonNo(playscreen::RoundButton(RematchDialogBox, "RematchButtonNo",
                                              "PlayScreen/ButtonNo", 1.1f, {0.9f, -1.45f, -0.02f})),
      RematchPlayerSword(RematchDialogBox.AddChild("Swords").AddChild("RematchPlayerSword")),
      RematchEnemySword(RematchDialogBox.Find("Swords")->AddChild("RematchEnemySword")),
      remotePlayerPleaseWaitSpinImage(playscreen::PictureNode(
          RematchDialogBox, "remotePlayerPleaseWaitSpinImage", "PlayScreen/Spinner",
          {0.9f, 0.9f, 0}, {-0.9f, 0.3f, -0.03f}, /*visible=*/false)) {
    WatchTable();
    // The scales must be chosen before the loop below applies ScaleNormal. The tablet pair keeps
    // the same push ratio as the default one: 0.9 / 0.75 = 1.2.
    if (game.table().SCREEN_TYPE == felt::Table::ScreenType::Tablet) {
        ScaleNormal = 0.75f;
        ScalePush = 0.9f;
    }
    // HiddenX() adds OutsideScreen to this width, so it must be set before the buttons are placed.
    // With the width still 0 they would stand at x = 1.5, in full view.
    worldScreenWidth = game.room().Width();
    worldScreenHeight = game.room().Height();
    for (Node* button : {&ButtonSortEnemyHandCards, &ButtonExitGame, &ButtonSortPlayerHandCards}) {
        button->localPosition.x = HiddenX();
        button->localScale = {ScaleNormal, ScaleNormal, 1};
    }
    PutExit(ExitPlace::Hidden);
    HideExitHint();
    BuildRematchDialog();
    BindTaps();
}

Buttons_Manager_Playing::~Buttons_Manager_Playing() = default;

void Buttons_Manager_Playing::BindTaps() {
    ButtonExitGame.touch->onClick = [this] { OnExitGame(); };
    ButtonSortPlayerHandCards.touch->onClick = [this] { OnSortPlayerHandCards(); };
    // The opponent's button is pressed by the program that plays the opponent; only when the
    // local user moves the opponent's cards too does a tap press it.
    ButtonSortEnemyHandCards.touch->onClick = [this] {
        if (!game_.dealer().EnemyIsAI) OnSortEnemyHandCards();
    };
    RematchButtonYes.touch->onClick = [this] { PlayerWantRematch(); };
    RematchButtonNo.touch->onClick = [this] { PlayerDoNotWantRematch(); };
}

bool Buttons_Manager_Playing::IsOnline() const {
    return game_.gameManager().gameLocation == GameLocation::OnLine;
}

// The callback is empty until the online layer sets it, and calling an empty std::function throws,
// so it is tested first.
void Buttons_Manager_Playing::ShowChatButton() {
    if (showChatButton) showChatButton(0);
}

void Buttons_Manager_Playing::HideChatButton() {
    if (hideChatButton) hideChatButton(0);
}

// OutBack runs a little past the target before settling on it. The tween is returned so that a
// caller can add a delay.
platform::Tween Buttons_Manager_Playing::SlideX(Node& node, float x, float duration) {
    return engine_.tweens.LocalMoveX(node, x, duration).SetEase(Ease::OutBack);
}

platform::Tween Buttons_Manager_Playing::PushAnimation(Node& button, std::function<void()> done) {
    game_.sound().PlayAudioWithDelay(Audio::ButtonPush, 0);
    // Two yoyo loops of 0.1 s take the scale up to ScalePush and back to where it began, 0.2 s in
    // all. The button therefore has to start at ScaleNormal, or it would come to rest at the wrong
    // size.
    platform::Tween t = engine_.tweens.Scale(button, ScalePush, 0.1f)
                            .SetEase(Ease::OutQuad)
                            .SetLoops(2, platform::LoopType::Yoyo);
    if (done) t.OnComplete(std::move(done));
    return t;
}

// The sort buttons start to slide in 1 s after the delay and the exit button 2 s after it,
// together with the chat button.
void Buttons_Manager_Playing::ShowButtons(float delay) {
    ButtonExitGame.touch->enabled = true;
    for (Node* button : {&ButtonSortEnemyHandCards, &ButtonExitGame, &ButtonSortPlayerHandCards}) {
        // A push that was cut short would leave the button enlarged, so the scale is set afresh.
        button->localScale = {ScaleNormal, ScaleNormal, 1};
    }
    for (Node* button : {&ButtonSortEnemyHandCards, &ButtonSortPlayerHandCards}) {
        SlideX(*button, worldScreenWidth - InsideScreen).SetDelay(delay + 1);
    }
    // Drops a hide still waiting on this node, which would otherwise carry the button off again
    // after it was shown.
    engine_.tweens.Kill(ButtonExitGame);
    engine_.tweens.DelayedCall(ButtonExitGame, delay + 2, [this] {
        ButtonExitGame.localPosition.y = 0;
        SlideExit(ExitPlace::Rest);
        HideExitHint();
        ShowChatButton();
    });
}

void Buttons_Manager_Playing::HideButtons(float delay, bool sortOnly) {
    // With sortOnly the delay is not used and the sort buttons start to leave at once.
    const float d = sortOnly ? 0 : delay;
    for (Node* button : {&ButtonSortEnemyHandCards, &ButtonExitGame, &ButtonSortPlayerHandCards}) {
        button->localScale = {ScaleNormal, ScaleNormal, 1};
    }
    for (Node* button : {&ButtonSortEnemyHandCards, &ButtonSortPlayerHandCards}) {
        SlideX(*button, HiddenX()).SetDelay(d);
    }
    // During play the exit and chat buttons stay, so only a full hide goes on from here.
    if (sortOnly) return;
    // Replaces any exit step still pending, so the latest call decides when the button leaves: d +
    // 1 seconds from now. The chat button does not wait for it.
    engine_.tweens.Kill(ButtonExitGame);
    engine_.tweens.DelayedCall(ButtonExitGame, d + 1, [this] { SlideExit(ExitPlace::Hidden); });
    HideChatButton();
}

void Buttons_Manager_Playing::OnSortEnemyHandCards() {
    if (NowSortingPlayerHand) return;
    if (!IsSwapPhase(game_.gameManager().gameState())) return;
    // A slide counts as tweening just as a push does, so a press is also dropped while the button
    // is sliding in or out.
    if (engine_.tweens.IsTweening(ButtonSortEnemyHandCards)) return;
    PushAnimation(ButtonSortEnemyHandCards);
    game_.dealer().ToggleSortEnemyHand();
}

void Buttons_Manager_Playing::OnSortPlayerHandCards() {
    // Set at once so that the opponent's sort arriving during this press is dropped. Only a
    // push of this button clears it again, so an ignored press must not leave it set, or the
    // opponent's button would stay dead for the rest of the run.
    NowSortingPlayerHand = true;
    const bool ignored = !IsSwapPhase(game_.gameManager().gameState()) ||
                         engine_.tweens.IsTweening(ButtonSortPlayerHandCards);
    if (ignored) {
        // While an earlier push is still running, its completion clears the flag. Clearing it here
        // would let the opponent's sort in halfway through that push.
        if (!playerSortPush_.IsActive()) NowSortingPlayerHand = false;
        return;
    }
    // The handle is kept so that a later, ignored press can tell whether this push is still going
    // to clear the flag.
    playerSortPush_ =
        PushAnimation(ButtonSortPlayerHandCards, [this] { NowSortingPlayerHand = false; });
    game_.dealer().ToggleSortPlayerHand();
    OnlineLink* link = game_.gameManager().onlineLink;
    // Only the local player's sort is reported; the opponent's handler sends nothing.
    if (IsOnline() && link) link->ReportSortCards();
}

void Buttons_Manager_Playing::GameFinishedShowButtons() {
    if (!IsOnline()) {
        // A pending hide or show of the exit button would move it away from the armed place, so it
        // is cancelled before the slide starts.
        engine_.tweens.Kill(ButtonExitGame);
        SlideExit(ExitPlace::Armed);
        ShowExitHint();
        OfferRematchDialog(true);
        return;
    }
    HideChatButton();
    // Here the exit button leaves too, 1 s from now, and the rematch dialog takes over.
    HideButtons(0, false);
    HideExitHint();
    // The online layer's rejection pop-up is moved out of the way here once it exists.
    OfferRematchDialog(false);
}

void Buttons_Manager_Playing::WatchTable() {
    TableEvents& events = game_.events();
    watch_.Add(
        events.SubscribePhases({GameState::Idle, GameState::GameRematch}, [this](GameState s) {
            // For Idle the second call below replaces the exit button's pending step, so it leaves
            // after 3 s instead of 1.125 s. A rematch keeps the first timing.
            HideButtons(0.125f, false);
            if (s != GameState::Idle) return;
            HideButtons(2, false);
            HideRematchDialogBox();
        }));
    watch_.Add(
        events.SubscribePhases({GameState::Swapping}, [this](GameState) { ShowButtons(0); }));
    // The sort buttons leave while the cards are dealt and when the first turn begins.
    watch_.Add(events.SubscribePhases({GameState::Dealing},
                                      [this](GameState) { HideButtons(0.125f, true); }));
    watch_.Add(events.Subscribe<FirstTurnBegun>(
        [this](const FirstTurnBegun&) { HideButtons(0.125f, true); }));
    // GameFinished is a phase of its own and does not say who won, so the outcome is stored when
    // its phase is reported.
    watch_.Add(
        events.SubscribePhases({GameState::PlayerWins, GameState::EnemyWins, GameState::NoWinner},
                               [this](GameState s) { result_ = s; }));
    watch_.Add(events.SubscribePhases({GameState::GameFinished},
                                      [this](GameState) { GameFinishedShowButtons(); }));
}
