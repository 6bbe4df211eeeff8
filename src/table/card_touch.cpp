// A card under a finger (or a simulated hand): pick-up, drag, drop, and the two routines a
// drop starts (the stop-watch that lifts the hold freeze, the keep-inside check).
#include "platform/engine.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/table_context.h"

using platform::Ease;
using platform::Vec3;

void Card::OnCardPickup() {
    SavedPosition = node_.WorldPosition();
    SavedRotation = node_.WorldEuler();
    SavedScale = node_.localScale;
    draggingNow = false;

    engine_.tweens.Kill(node_);
    engine_.physics.SetDynamic(node_, false);
    engine_.tweens.Scale(node_, Vec3{LiftScale, LiftScale, 1}, 0.2f)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { draggingNow = true; });

    Deck& deck = game_.deck();
    deck.ReArangeCardInZ();
    node_.SetWorldZ(-2 * deck.OnTopOfDeckZ());
    CastShadow(true);

    // While one card is held no other may be taken.
    if (IsDuringATurn(game_.gameManager().gameState())) deck.FreezeDeckButThisCard(*this);
}

void Card::OnCardDrag() {
    if (draggingNow) node_.SetWorldZ(-2 * game_.deck().OnTopOfDeckZ());
}

void Card::OnCardDrop(MoveOrigin origin) {
    const GameState state = game_.gameManager().gameState();
    if (_state == CardState::Flying || state == GameState::Idle) {
        engine_.physics.SetDynamic(node_, true);
    }
    engine_.tweens.Scale(node_, Vec3{RestScale, RestScale, 1}, 0.2f)
        .SetEase(Ease::InOutSine)
        .OnComplete([this] {
            draggingNow = false;
            game_.deck().ReArangeCardInZ();
        });
    CastShadow(false);

    if (_state != CardState::Flying) {
        // The freeze of the pick-up is lifted for a drop made during a turn, judged before
        // the move can end the game, so that a winning drop does not leave the deck frozen.
        const bool heldDuringATurn = IsDuringATurn(state);
        game_.dealer().ValidateCardMove(*this, origin);
        if (heldDuringATurn) engine_.routines.Start(node_, StopWatch());
    }
    engine_.routines.Start(node_, KeepInside());
}

platform::Routine Card::StopWatch() {
    do {
        co_await platform::Seconds{0.01f};
    } while (engine_.tweens.IsTweening(node_));
    game_.deck().RestoreDeck();
}

platform::Routine Card::KeepInside() {
    co_await platform::Seconds{1};
    const platform::Camera& camera = engine_.camera;
    const float h = camera.orthographicSize;
    const float w = h * float(camera.screenWidth) / float(camera.screenHeight);
    const Vec3 p = node_.WorldPosition();
    if (p.x > w) {
        engine_.tweens.MoveX(node_, 0.8f * w, 0.5f).SetEase(Ease::OutBack);
    } else if (p.x < -w) {
        engine_.tweens.MoveX(node_, -0.8f * w, 0.5f).SetEase(Ease::OutBack);
    }
    if (p.y > h) {
        engine_.tweens.MoveY(node_, 0.5f * h, 0.5f).SetEase(Ease::OutBack);
    } else if (p.y < -h) {
        engine_.tweens.MoveY(node_, -0.5f * h, 0.5f).SetEase(Ease::OutBack);
    }
}
