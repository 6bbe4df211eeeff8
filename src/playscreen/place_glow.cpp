/*
 * Lights up the table places that would accept the card the player is holding or has chosen by
 * keyboard. A fixed pool of hidden sprites is built once; each frame the accepting places are
 * asked for afresh and the sprites are laid over them in order, so nothing has to be switched off
 * when a card is dropped.
 */
#include "playscreen/place_glow.h"

#include <cmath>

#include "platform/engine.h"
#include "playscreen/keyboard_play.h"
#include "playscreen/legal_places.h"
#include "playscreen/play_context.h"
#include "settings/game_settings.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/deck.h"

namespace {

// Must not be less than the number of places PlacesAccepting goes through: places beyond the pool
// would get no light.
constexpr int kMostPlaces = 11;  // every place a dropped card is offered to
constexpr float kMargin = 0.35f;
constexpr float kPulseSeconds = 1.4f;
constexpr float kInFront = 0.002f;  // nearer than the place's frame, behind its cards

}  // namespace

PlaceGlow::PlaceGlow(PlayContext& game, platform::Node& owner, const KeyboardPlay& keyboard)
    : game_(game), keyboard_(keyboard) {
    for (int i = 0; i < kMostPlaces; ++i) {
        platform::Node& light = owner.AddChild("PlaceGlow");
        light.sprite = platform::Sprite{.picture = "Table/PlaceGlow", .visible = false};
        lights_.push_back(&light);
    }
    // The callback keeps this object's address, so the object must stay put while frames still
    // call it.
    game.engine().OnFrame(owner, [this](float) { Update(); });
}

Card* PlaceGlow::FocusCard() const {
    if (const platform::Node* held = game_.engine().touch.Held()) {
        for (Card* card : game_.deck().CardsList) {
            // A held card outside any slot gives null at once, without falling back to the
            // keyboard's card.
            if (&card->node() == held) return card->parentSlot ? card : nullptr;
        }
    }
    return keyboard_.chosenCard();
}

int PlaceGlow::Lit() const {
    int n = 0;
    // The pool also holds the unused lights, so only visible ones count.
    for (const platform::Node* light : lights_) n += light->sprite->visible ? 1 : 0;
    return n;
}

void PlaceGlow::Update() {
    Card* card = FocusCard();
    std::vector<CardSlot*> places;
    if (card && game_.settings().ShowLegalPlaces()) places = PlacesAccepting(game_, *card);
    // A slow breath, so the glow reads as a hint rather than an alarm.
    const double t = game_.engine().clock.FrameTime();
    const float breath = 0.5f + 0.5f * float(std::sin(t * 2 * M_PI / kPulseSeconds));
    for (size_t i = 0; i < lights_.size(); ++i) {
        platform::Node& light = *lights_[i];
        // With three places, lights 0 to 2 are placed and 3 to 10 hidden; no places hides them
        // all.
        if (i >= places.size()) {
            light.sprite->visible = false;
            continue;
        }
        const CardSlot& place = *places[i];
        const platform::Rect r = place.GetRectangle();
        const float z = place.node().WorldPosition().z - kInFront;
        light.SetWorldPosition({r.x + r.width / 2, r.y + r.height / 2, z});
        light.sprite->size = {r.width + 2 * kMargin, r.height + 2 * kMargin, 0};
        light.sprite->visible = true;
        const bool aimed = &place == keyboard_.target();
        // Breath runs from 0 to 1, so alpha swings between 0.45 and 0.75, below the aimed place's
        // steady 1.
        light.sprite->tint.a = aimed ? 1.0f : 0.45f + 0.3f * breath;
    }
}
