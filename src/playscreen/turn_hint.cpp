/*
 * Drives the turn arrow from the table's phases. A phase change calls SetState, which slides the
 * arrow out; the end of that slide picks the picture and calls SlideIn. Once the arrow stands in
 * the player's row, StartCounter runs a countdown that ends in a knock, and the last move of the
 * knock starts the next countdown. These steps are chained through callbacks of tweens on the one
 * arrow, so a new motion begins by killing the old ones. A knock compares _state with the value it
 * started under to notice that its turn has passed.
 */
#include "playscreen/turn_hint.h"

#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/sound_manager.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "table/room.h"
#include "table/table_events.h"

using platform::Ease;
using platform::Vec3;

namespace {

constexpr Vec3 kArrowSize{1, 0.6f, 0};
// Over the cards lying on the table (a full hand reaches the arrow's place at the edge),
// under a card being dragged and under the buttons.
constexpr float kDepth = -25;
constexpr float kSlideOut = 2.25f;  // how far left the arrow slides to leave the screen
constexpr float kSlide = 0.333f;
constexpr float kKnock = 0.1f;
constexpr int kKnockMoves = 5;  // in, out, in, out, in
constexpr Vec3 kOffScreen{-20, 0, kDepth};

}  // namespace

// arrow_ refers to the node held by owner_, so owner_ has to stay declared before it in the class.
TurnHint::TurnHint(PlayContext& game)
    : game_(game),
      engine_(game.engine()),
      owner_(game.engine().root(), "TurnHint"),
      arrow_(*owner_) {
    WatchTable();
    arrow_.localPosition = kOffScreen;
    arrow_.sprite = platform::Sprite{.picture = SmoothArrow, .size = kArrowSize};
}

TurnHint::~TurnHint() = default;

bool TurnHint::IsOnline() const {
    return game_.gameManager().gameLocation == GameLocation::OnLine;
}

float TurnHint::Inset(float W) const {
    return W > 9 ? InsideWideScreen : InsideNormalScreen;
}

void TurnHint::SetState(TurnState v) {
    _state = v;
    // This drops a running countdown or knock along with any slide, so nothing left from the last
    // turn moves the arrow during the new slide-out.
    engine_.tweens.Kill(arrow_);
    const float H = game_.room().Height();
    const float W = game_.room().Width();
    const float I = Inset(W);
    // Any other value is still stored and still stops the tweens, but the arrow stays where it
    // stands.
    if (v != TurnState::Nobody && v != TurnState::Player && v != TurnState::Enemy) return;

    const Vec3 at = arrow_.localPosition;
    engine_.tweens.LocalMove(arrow_, {at.x - kSlideOut, at.y, kDepth}, kSlide)
        .OnComplete([this, v, H, W, I] {
            switch (v) {
                case TurnState::Nobody:
                    arrow_.localPosition = kOffScreen;
                    break;
                case TurnState::Player:
                    arrow_.sprite->picture = SmoothArrow;
                    SlideIn({W, PlayerY(H), I}, true);
                    break;
                case TurnState::Enemy:
                    arrow_.sprite->picture = IsOnline() ? SmoothArrow : PixelatedArrow;
                    SlideIn({W, EnemyY(H), I}, false);
                    break;
            }
        });
}

void TurnHint::SlideIn(Row row, bool playerRow) {
    // The left screen edge is at -W. With W = 8 and an inset of 0.45 the arrow starts at -10.25,
    // out of sight, and stops at -7.55.
    arrow_.localPosition = {-kSlideOut - row.W, row.y, kDepth};
    engine_.tweens.LocalMove(arrow_, {row.inset - row.W, row.y, kDepth}, kSlide)
        .OnComplete([this, playerRow] {
            game_.dealer().UpdatePlayingCardsStatus();
            if (!playerRow) return;
            KnockKnockKnockDelay = 12;
            StartCounter();
        });
}

void TurnHint::StartCounter() {
    if (!IsOnline() || game_.gameManager().gameState() != GameState::PlayersTurn) return;
    engine_.tweens.DelayedCall(arrow_, KnockKnockKnockDelay, [this] {
        KnockKnockKnockAnimation();
        // The knock has only begun at this point, so the 5 is in place when its last move calls
        // StartCounter. With the 0.333 s slide and five moves of 0.1 s, repeated knocks start
        // about 5.83 s apart.
        KnockKnockKnockDelay = 5;
        if (OnlineLink* link = game_.gameManager().onlineLink) link->ReportKnockKnockKnock();
    });
}

void TurnHint::ResetKnockKnockKnockDelay() {
    if (!IsOnline() || game_.gameManager().gameState() != GameState::PlayersTurn) return;
    // The kill may catch the arrow halfway through a knock, so the move below takes it back to its
    // resting place from wherever it stopped.
    engine_.tweens.Kill(arrow_);
    const float H = game_.room().Height();
    const float W = game_.room().Width();
    engine_.tweens.LocalMove(arrow_, {Inset(W) - W, PlayerY(H), kDepth}, kSlide);
    KnockKnockKnockDelay = 12;
    StartCounter();
}

void TurnHint::KnockKnockKnockAnimation() {
    const GameState state = game_.gameManager().gameState();
    if (!IsDuringATurn(state)) return;
    const bool playersTurn = state == GameState::PlayersTurn;
    if (playersTurn) game_.sound().PlayAudioWithDelay(Audio::DorvoKnocks, 0);
    const float H = game_.room().Height();
    const float W = game_.room().Width();
    const Row row{W, playersTurn ? PlayerY(H) : EnemyY(H), Inset(W)};
    const TurnState remembered = _state;

    engine_.tweens.Kill(arrow_);
    const Vec3 at = arrow_.localPosition;
    engine_.tweens.LocalMove(arrow_, {at.x - kSlideOut, at.y, kDepth}, kSlide)
        .OnComplete([this, row, remembered, playersTurn] {
            if (_state != remembered) return;
            arrow_.localPosition = {-kSlideOut - row.W, row.y, kDepth};
            Knock(0, row, remembered, playersTurn);
        });
}

// One move of the knock; the even moves go in against the edge, the odd ones back out.
void TurnHint::Knock(int move, Row row, TurnState remembered, bool playersTurn) {
    if (_state != remembered) return;
    // Moves 0 to 4 have run by now. The count must be odd for the arrow to end at rest: with W = 8
    // and an inset of 0.45, x goes -7.55, -8, -7.55, -8, -7.55.
    if (move == kKnockMoves) {
        if (playersTurn) StartCounter();
        return;
    }
    const bool in = move % 2 == 0;
    const float x = in ? row.inset - row.W : -row.W;
    platform::Tween t = engine_.tweens.LocalMove(arrow_, {x, row.y, kDepth}, kKnock);
    if (in) t.SetEase(Ease::InQuad);
    t.OnComplete([this, move, row, remembered, playersTurn] {
        Knock(move + 1, row, remembered, playersTurn);
    });
}

void TurnHint::WatchTable() {
    TableEvents& events = game_.events();
    watch_.Add(events.SubscribePhases({GameState::Idle, GameState::GameRematch},
                                      [this](GameState) { SetState(TurnState::Nobody); }));
    // A card laid anywhere shows the game goes on: the knock waits again.
    watch_.Add(
        events.Subscribe<CardAdded>([this](const CardAdded&) { ResetKnockKnockKnockDelay(); }));
    watch_.Add(events.SubscribePhases(
        {GameState::PlayersTurn, GameState::EnemysTurn}, [this](GameState s) {
            SetState(s == GameState::PlayersTurn ? TurnState::Player : TurnState::Enemy);
        }));
}
