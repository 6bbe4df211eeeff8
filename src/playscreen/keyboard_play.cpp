/*
 * Turns key presses into a highlighted choice and a target place, then plays the card through the
 * same touch callbacks a finger would trigger. The choices are worked out afresh from the table on
 * each use, never cached, so a selection can go stale between two keys. Follow runs every frame to
 * repair the choice and its target and to put the rim on it. A played card is carried over a short
 * time, and playing_ keeps both a second play and Follow's repairs out until it is dropped.
 */
#include "playscreen/keyboard_play.h"

#include <algorithm>

#include "platform/engine.h"
#include "playscreen/flip_top_pile_card.h"
#include "playscreen/legal_places.h"
#include "playscreen/play_context.h"
#include "playscreen/table_keys.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"

namespace {

constexpr float kCarry = 0.2f;      // seconds the card takes over to its place
constexpr float kRimMargin = 0.3f;  // the rim stands this far outside the card
constexpr float kBehind = 0.004f;   // depth behind the card (larger is farther)

// Null counts as not touchable, so the top card of an empty pile can be passed in directly.
bool Touchable(const Card* card) {
    return card && card->State() == CardState::Enable;
}

}  // namespace

KeyboardPlay::KeyboardPlay(PlayContext& game, platform::Node& owner)
    : game_(game), engine_(game.engine()), rim_(owner.AddChild("KeyHighlight")) {
    rim_.sprite =
        platform::Sprite{.picture = "Table/KeyHighlight",
                         .size = {Card::kWidth + 2 * kRimMargin, Card::kHeight + 2 * kRimMargin, 0},
                         .visible = false};
    // Both callbacks are tied to the owner node but capture this object, so it must not be
    // destroyed while the owner lives.
    engine_.keys.Listen(owner, [this](platform::GameKey key) { return OnKey(key); });
    engine_.OnFrame(owner, [this](float) { Follow(); });
}

bool KeyboardPlay::StockButtonUsable() const {
    platform::Node& button = game_.flipTopPileCard().node();
    return button.ActiveInHierarchy() && button.touch && button.touch->enabled;
}

std::vector<KeyboardPlay::Choice> KeyboardPlay::Choices() const {
    std::vector<Choice> out;
    Dealer& d = game_.dealer();
    // A copy, because the sort must not reorder the dealer's own list. Sorting by world x makes
    // Left and Right follow what is seen on the screen.
    std::vector<Card*> hand = d.PlayerHand->CardsList;
    std::sort(hand.begin(), hand.end(), [](const Card* a, const Card* b) {
        return a->node().WorldPosition().x < b->node().WorldPosition().x;
    });
    for (Card* c : hand) {
        if (Touchable(c)) out.push_back({c});
    }
    for (CardSlot* meld : {d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3}) {
        for (Card* c : meld->RankOrder()) {
            if (Touchable(c)) out.push_back({c});
        }
    }
    // A choice without a card stands for the stock button.
    if (StockButtonUsable()) out.push_back({nullptr});
    if (Card* offered = d.Pile->TopCard(); Touchable(offered)) out.push_back({offered});
    if (Card* centre = d.Center->TopCard(); Touchable(centre)) out.push_back({centre});
    return out;
}

bool KeyboardPlay::OnKey(platform::GameKey key) {
    using platform::GameKey;
    switch (key) {
        case GameKey::Left:
            Move(-1);
            return true;
        case GameKey::Right:
            Move(1);
            return true;
        case GameKey::Tab:
            NextTarget(1);
            return true;
        case GameKey::BackTab:
            NextTarget(-1);
            return true;
        case GameKey::Enter:
        case GameKey::Space:
            if (!shown_) return false;  // Enter still reaches a dialog over the table
            Play();
            return true;
        default:
            return false;
    }
}

void KeyboardPlay::Move(int step) {
    const std::vector<Choice> choices = Choices();
    if (choices.empty()) return;
    auto at = std::find(choices.begin(), choices.end(), chosen_);
    int index = 0;
    if (shown_ && at != choices.end()) {
        const int n = int(choices.size());
        // In C++ the remainder of a negative number is negative, hence the second + n. With 5
        // choices, stepping left from index 0 gives (-1 + 5) % 5 = 4, the last one. If nothing was
        // shown or the old choice is gone, either key starts at index 0.
        index = ((int(at - choices.begin()) + step) % n + n) % n;
    }
    shown_ = true;
    chosen_ = choices[size_t(index)];
    stockShown_ = !chosen_.card;
    // With the target cleared, a step of 0 picks the first place that accepts the new card.
    target_ = nullptr;
    NextTarget(0);
}

void KeyboardPlay::NextTarget(int step) {
    if (!shown_ || !chosen_.card) return;
    const std::vector<CardSlot*> places = PlacesAccepting(game_, *chosen_.card);
    if (places.empty()) {
        target_ = nullptr;
        return;
    }
    auto at = std::find(places.begin(), places.end(), target_);
    // The old target no longer accepts the card, or there was none: start at the first place,
    // whatever the step.
    if (at == places.end()) {
        target_ = places.front();
        return;
    }
    const int n = int(places.size());
    target_ = places[size_t(((int(at - places.begin()) + step) % n + n) % n)];
}

void KeyboardPlay::Play() {
    if (playing_) return;
    if (!chosen_.card) {
        // A default Choice has no card either; stockShown_ tells a chosen stock button from
        // nothing chosen.
        if (stockShown_) PressLikeAClick(game_.flipTopPileCard().node());
        return;
    }
    Card& card = *chosen_.card;
    CardSlot* place = target_;
    if (!place || !Touchable(&card) || !card.node().touch) return;
    // The gesture a finger makes: pick the card up, carry it over the middle of the place,
    // let it go there; the table's own drop rule decides.
    playing_ = true;
    platform::TouchArea& touch = *card.node().touch;
    if (touch.onPickup) touch.onPickup();
    const platform::Rect r = place->GetRectangle();
    // The middle of the place, at the card's own depth: a place with x = 2 and width 1.5 gives x =
    // 2.75.
    const platform::Vec3 over{r.x + r.width / 2, r.y + r.height / 2, card.node().WorldPosition().z};
    engine_.tweens.Move(card.node(), over, kCarry).SetEase(platform::Ease::OutSine);
    // The drop waits on the rim, not on the card, so stopping the card's tweens cannot cancel it
    // and leave playing_ set, which would block every later play.
    engine_.tweens.DelayedCall(rim_, kCarry, [this, &card, over] {
        playing_ = false;
        // The card may have lost its touch area during the carry. playing_ is already cleared by
        // then, so returning here does not block the keys.
        if (!card.node().touch) return;
        // Puts the card exactly on the spot, so the drop does not depend on whether the move or
        // this call finishes first.
        card.node().SetWorldPosition(over);
        if (card.node().touch->onDrag) card.node().touch->onDrag();
        if (card.node().touch->onDrop) card.node().touch->onDrop();
        target_ = nullptr;
    });
}

void KeyboardPlay::Follow() {
    if (!shown_) return;
    const std::vector<Choice> choices = Choices();
    const bool still = std::find(choices.begin(), choices.end(), chosen_) != choices.end();
    // During a gesture the card may drop out of the choices, yet the rim must stay with it until
    // it is let go.
    if (!still && !playing_) {
        // What was chosen was played or is out of reach: the first that is left, if any.
        if (choices.empty()) {
            // shown_ stays set, so the rim comes back by itself once there is something to choose.
            rim_.sprite->visible = false;
            return;
        }
        chosen_ = choices.front();
        stockShown_ = !chosen_.card;
        target_ = nullptr;
    }
    if (chosen_.card && !playing_) {
        // The places that would take it change as the table does.
        const std::vector<CardSlot*> places = PlacesAccepting(game_, *chosen_.card);
        // A target that is still accepted is kept, so the player's Tab choice survives changes
        // elsewhere on the table.
        if (std::find(places.begin(), places.end(), target_) == places.end()) {
            target_ = places.empty() ? nullptr : places.front();
        }
    }
    platform::Node& over = chosen_.card ? chosen_.card->node() : game_.flipTopPileCard().node();
    rim_.sprite->visible = true;
    const platform::Vec3 at = over.WorldPosition();
    rim_.SetWorldPosition({at.x, at.y, at.z + kBehind});
    rim_.localEuler = {0, 0, over.WorldEuler().z};
    // The rim grows and shrinks with the card. The stock button sets its size directly rather than
    // by its scale, so a fixed factor is used for it.
    const float scale = chosen_.card ? over.localScale.x : 0.7f;
    rim_.localScale = {scale, scale, 1};
}
