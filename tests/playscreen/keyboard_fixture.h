#pragma once
// A player at the keyboard against the computer: a local game on the headless engine in which
// the player's side is moved by key presses alone (no pointer event), with a plain way of
// playing that reaches a result: swap the first card, turn up the stock, pass what is offered
// to the centre, reject what is forced, and throw away the last card on offer. It reads the
// table to choose its keys, as a player reads the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/engine.h"
#include "playscreen/keyboard_play.h"
#include "playscreen/place_glow.h"
#include "playscreen/reject_card.h"
#include "playscreen/undo_meld.h"
#include "settings/scene_manager.h"
#include "support/headless_game.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"

struct KeyboardGame : support::HeadlessGame {
    explicit KeyboardGame(uint64_t seed) : support::HeadlessGame({.seed = seed}) {
        gm.gameLocation = GameLocation::Local;
        game.scenes().LoadScene(GameScene::_08_Playing_);  // straight to the table
        // The test's own keyboard, newest, so it hears the keys before the scene's.
        platform::Node& owner = engine.sceneRoot().AddChild("TestKeys");
        keys = std::make_unique<KeyboardPlay>(game, owner);
        glow = std::make_unique<PlaceGlow>(game, owner, *keys);
    }

    void Press(platform::GameKey key) {
        engine.keys.Press(key);
        ++presses;
    }

    // Moves the highlight until `card` holds and the target until `place` holds; false when
    // no choice or place fits.
    bool Choose(const std::function<bool(const KeyboardPlay&)>& card,
                const std::function<bool(const CardSlot*)>& place) {
        for (int i = 0; i < 24 && !card(*keys); ++i) Press(platform::GameKey::Right);
        if (!card(*keys)) return false;
        for (int i = 0; i < 12 && !place(keys->target()); ++i) Press(platform::GameKey::Tab);
        return place(keys->target());
    }
    bool ChooseCardFor(CardSlot* from, CardSlot* to) {
        return Choose(
            [from](const KeyboardPlay& k) {
                return k.chosenCard() && k.chosenCard()->parentSlot == from;
            },
            [to](const CardSlot* p) { return p == to; });
    }

    bool Busy() { return deck.deckIsBusy || engine.touch.Held(); }
    bool Rejectable() {
        platform::Node& b = game.rejectCard().button().button();
        return b.ActiveInHierarchy() && b.touch && b.touch->enabled;
    }

    // One decision of the player's, then a little time for it to land. False once the game
    // has finished.
    bool Step() {
        const GameState state = gm.gameState();
        if (state == GameState::GameFinished || state == GameState::Idle) return false;
        const bool mine = state == GameState::Swapping || state == GameState::SwappingDone ||
                          state == GameState::PlayersTurn;
        if (mine && !Busy()) Decide(state);
        Run(0.25f);
        return true;
    }

    void Decide(GameState state) {
        using platform::GameKey;
        if (state == GameState::Swapping) {
            const bool given =
                std::any_of(dealer.Swap->CardsList.begin(), dealer.Swap->CardsList.end(),
                            [this](Card* c) { return c->previousParentSlot == dealer.PlayerHand; });
            if (!given && ChooseCardFor(dealer.PlayerHand, dealer.Swap)) Press(GameKey::Enter);
            return;
        }
        if (Rejectable()) {
            Press(GameKey::Reject);
            return;
        }
        // After taking a card (a forced one the player kept), one goes to the centre.
        if (ChooseCardFor(dealer.PlayerHand, dealer.Center)) {
            Press(GameKey::Space);
            return;
        }
        // The card on offer is passed on.
        if (ChooseCardFor(dealer.Pile, dealer.Center)) {
            Press(GameKey::Enter);
            return;
        }
        const bool stock = dealer.Pile->Count() > 0 &&
                           Choose([](const KeyboardPlay& k) { return k.stockChosen(); },
                                  [](const CardSlot*) { return true; });
        if (stock) {
            Press(GameKey::Enter);
            return;
        }
        // The stock is out: the last card on offer goes to the trash.
        if (ChooseCardFor(dealer.Center, dealer.Trash)) Press(GameKey::Enter);
    }

    // What the player sees, for a test that fails.
    std::string Table() {
        std::ostringstream out;
        Card* top = dealer.Pile->TopCard();
        out << "state " << Name(gm.gameState()) << ", stock " << dealer.Pile->Count()
            << (top && top->Facing == CardFacing::Up ? " (up)" : "") << ", centre "
            << dealer.Center->Count() << ", hand " << dealer.PlayerHand->Count() << ", choices "
            << keys->Choices().size() << ", stock button " << keys->StockButtonUsable() << ", busy "
            << Busy() << ", chosen " << (keys->chosenCard() ? keys->chosenCard()->CardID : 0);
        return out.str();
    }

    std::unique_ptr<KeyboardPlay> keys;
    std::unique_ptr<PlaceGlow> glow;
    int presses = 0;
};
