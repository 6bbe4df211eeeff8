#include "playscreen/pile_counter.h"

#include <cmath>

#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/room.h"
#include "table/table_events.h"

using platform::Ease;

namespace {

// On the stock's left edge, low, in front of every card lying on the table.
constexpr float kY = -1.05f;
constexpr float kDepth = -26;
// The pill is small enough to stand between the screen's left edge and the card turned up
// beside the stock, one or two digits, on a phone as on a tablet.
constexpr platform::Vec3 kCapsuleSize{1.0f, 0.52f, 0};
constexpr float kGap = 0.15f;         // the pill's least room to the edge and to the card
constexpr float kTurnedUpX = 0.8f;    // the turned-up card lies this far right of the stock
constexpr float kSlideIn = 1.7f;      // from the hidden x to the shown one
// The number's right edge: two digits are centred on the counter's x.
constexpr float kNumberRight = 0.28f;
constexpr float kNumberHeight = 0.5f;
const platform::Color kNumberColor{0.984f, 0.965f, 0.914f, 1};  // card stock cream

}  // namespace

PileCounter::PileCounter(PlayContext& game)
    : game_(game),
      engine_(game.engine()),
      owner_(game.engine().root(), "PileCounter"),
      node_(*owner_) {
    WatchTable();
    node_.localPosition = {HideX, kY, kDepth};
    Capsule = &node_.AddChild("Capsule");
    Capsule->localPosition = {0, 0, 0.05f};
    Capsule->sprite = platform::Sprite{
        .picture = "PlayScreen/PileCounterCapsule", .size = kCapsuleSize, .visible = false};
    number_ = &node_.AddChild("Number");
    number_->localPosition = {kNumberRight, 0.02f, 0};
    number_->text = platform::Text{.text = "",
                                   .height = kNumberHeight,
                                   .color = kNumberColor,
                                   .align = platform::HAlign::Right,
                                   .bold = true};
    OnSceneStart();
}

PileCounter::~PileCounter() = default;

void PileCounter::OnSceneStart() {
    // Midway between the screen's edge and the turned-up card's left edge, counting the
    // shift of a one-digit pill to the right, so neither reaches the card or the edge.
    const platform::Node& pile = game_.dealer().Pile->node();
    const float cardLeft =
        pile.WorldPosition().x + kTurnedUpX - Card::kWidth * std::abs(pile.LossyScale().x) / 2;
    ShowX = (-game_.room().WorldScreenWidth + cardLeft - kOneDigitShift) / 2;
    HideX = ShowX + kSlideIn;
    engine_.tweens.Kill(node_);
    node_.localPosition.x = HideX;
    SetText("");
    Capsule->sprite->visible = false;
}

// The flag goes up first, or UpdateCounter would blank the counter. The capsule is centred again
// here because HideCounter leaves its shift alone.
void PileCounter::ShowCounter() {
    showing = true;
    engine_.tweens.Kill(*Capsule);
    Capsule->localPosition.x = 0;
    engine_.tweens.Kill(node_);
    engine_.tweens.MoveX(node_, ShowX, 0.5f).SetEase(Ease::OutSine);
    UpdateCounter();
}

void PileCounter::HideCounter() {
    showing = false;
    engine_.tweens.Kill(node_);
    node_.localPosition.x = HideX;
    SetText("");
    Capsule->sprite->visible = false;
}

// From ten to nine the capsule slides to kOneDigitShift while the right-aligned digit stays put.
// Zero blanks the counter but leaves showing as it was, so a card put back can bring the number up
// again.
void PileCounter::UpdateCounter() {
    const int n = game_.dealer().CardsInPile();
    if (n <= 9) {
        engine_.tweens.LocalMoveX(*Capsule, kOneDigitShift, 0.5f).SetEase(Ease::OutSine);
        if (n <= 0) {
            SetText("");
            Capsule->sprite->visible = false;
            return;
        }
    } else if (Capsule->localPosition.x != 0) {
        // An undone stock card can bring nine back to ten: back under two digits.
        engine_.tweens.Kill(*Capsule);
        engine_.tweens.LocalMoveX(*Capsule, 0, 0.5f).SetEase(Ease::OutSine);
    }
    if (!showing) {
        SetText("");
        Capsule->sprite->visible = false;
        return;
    }
    SetText(std::to_string(n));
    Capsule->sprite->visible = true;
}

const std::string& PileCounter::Text() const {
    return number_->text->text;
}

void PileCounter::SetText(const std::string& text) {
    number_->text->text = text;
}

void PileCounter::WatchTable() {
    TableEvents& events = game_.events();
    watch_.Add(
        events.SubscribePhases({GameState::Idle, GameState::GameRematch, GameState::ShuffleCards},
                               [this](GameState) { HideCounter(); }));
    watch_.Add(events.Subscribe<FirstTurnBegun>([this](const FirstTurnBegun&) { ShowCounter(); }));
    watch_.Add(events.Subscribe<StockChanged>([this](const StockChanged&) { UpdateCounter(); }));
    // HideCounter also clears showing, so a StockChanged arriving after the last card cannot
    // redraw the number.
    watch_.Add(events.Subscribe<StockCardTurnedUp>([this](const StockCardTurnedUp& e) {
        if (e.last) HideCounter();
    }));
    watch_.Add(events.Subscribe<StockRevealed>([this](const StockRevealed&) { HideCounter(); }));
}
