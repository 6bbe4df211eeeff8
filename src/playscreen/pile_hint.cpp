#include "playscreen/pile_hint.h"

#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/table_events.h"

using platform::Ease;

namespace {

constexpr platform::Vec3 kRingSize{4.6f, 4.6f, 0};
constexpr float kDepth = -4.5f;  // just behind the stock's top card, which is lifted to -5
constexpr float kPulse = 2;
constexpr float kAlpha = 0.333f;

}  // namespace

PileHint::PileHint(PlayContext& game)
    : game_(game),
      engine_(game.engine()),
      owner_(game.engine().root(), "PileHint"),
      circle_(*owner_) {
    WatchTable();
    circle_.sprite =
        platform::Sprite{.picture = "PlayScreen/PileRing", .size = kRingSize, .visible = false};
    circle_.localPosition = {0, 0, kDepth};
}

PileHint::~PileHint() = default;

void PileHint::Show() {
    // Shown again (a phase entered a second time) it starts over rather than pulse twice.
    engine_.tweens.Kill(circle_);
    // Around the card to be turned up: the stock's top card, where the layout has put it.
    const CardSlot& pile = *game_.dealer().Pile;
    const Card* top = pile.TopCard();
    const platform::Vec3 at = top ? top->node().WorldPosition() : pile.node().WorldPosition();
    circle_.localPosition = {at.x, at.y, kDepth};
    // The scale tween is only the 1 s wait: the ring is still hidden.
    engine_.tweens.Scale(circle_, 1, 1).OnComplete([this] {
        circle_.sprite->visible = true;
        Showing = true;
        Pulse();
    });
}

void PileHint::Pulse() {
    circle_.localScale = {1, 1, 1};
    circle_.SetAlpha(kAlpha);
    game_.sound().PlayAudioWithDelay(Audio::ZSoftPop, 0);
    engine_.tweens.Scale(circle_, 1.5f, kPulse);
    engine_.tweens.Fade(circle_, 0, kPulse).SetEase(Ease::OutSine).OnComplete([this] { Pulse(); });
}

void PileHint::Hide() {
    Showing = false;
    circle_.sprite->visible = false;
    engine_.tweens.Kill(circle_);
}

void PileHint::WatchTable() {
    TableEvents& events = game_.events();
    watch_.Add(events.SubscribePhases({GameState::Idle, GameState::GameRematch},
                                      [this](GameState) { Hide(); }));
    watch_.Add(events.SubscribePhases({GameState::SwappingDone}, [this](GameState) { Show(); }));
}
