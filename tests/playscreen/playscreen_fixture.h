#pragma once
// A headless game for the play screen's hints and buttons: a screen of any size, a finger
// that taps nodes through the touch layer, and the clock advanced one 1/60 s frame at a time.
#include <gtest/gtest.h>

#include "playscreen/buttons_manager_playing.h"
#include "playscreen/pile_hint.h"
#include "playscreen/swap_hint.h"
#include "playscreen/turn_hint.h"
#include "settings/scene_manager.h"
#include "support/headless_game.h"

struct PlayScreen : support::HeadlessGame {
    // The computer plays the opponent's side (no hotseat).
    explicit PlayScreen(int width = 1280, int height = 720)
        : support::HeadlessGame({.width = width, .height = height}) {}
    explicit PlayScreen(const GameOptions& options, int width = 1280, int height = 720,
                        uint64_t seed = 515)
        : support::HeadlessGame(
              {.width = width, .height = height, .seed = seed, .options = options}) {}

    // A finger down and up again on the middle of the node.
    void Tap(platform::Node& node) {
        const platform::Vec3 at = node.WorldPosition();
        engine.touch.PointerDown(at);
        engine.touch.PointerUp(at);
    }

    // Enters a phase without the computer opponent taking part (its turn start would stop
    // every tween on the table).
    void SetState(GameState state) {
        const bool ai = dealer.EnemyIsAI;
        dealer.EnemyIsAI = false;
        gm.SetGameState(state);
        dealer.EnemyIsAI = ai;
    }
    GameState State() const { return gm.gameState(); }

    float W() const { return engine.camera.HalfWidth(); }
    float H() const { return engine.camera.HalfHeight(); }

    TurnHint& turn() { return game.turnHint(); }
    Buttons_Manager_Playing& buttons() { return game.buttonsManagerPlaying(); }
};
