#pragma once
// A headless game for the play screen's hints and buttons: a screen of any size, a finger
// that taps nodes through the touch layer, and the clock advanced one 1/60 s frame at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/pile_hint.h"
#include "playscreen/swap_hint.h"
#include "playscreen/turn_hint.h"
#include "settings/scene_manager.h"
#include "table/dealer.h"
#include "table/game_manager.h"

struct PlayScreen {
    explicit PlayScreen(int width = 1280, int height = 720) {
        config.screenWidth = width;
        config.screenHeight = height;
        config.seed = 515;
        engine = std::make_unique<platform::Engine>(config, audio);
        engine->log.SetEchoToStderr(false);
        game = std::make_unique<Game>(*engine);
    }

    void Run(float seconds) {
        const int frames = int(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) engine->Step(1 / 60.f);
    }

    // A finger down and up again on the middle of the node.
    void Tap(platform::Node& node) {
        const platform::Vec3 at = node.WorldPosition();
        engine->touch.PointerDown(at);
        engine->touch.PointerUp(at);
    }

    // Enters a phase without the computer opponent taking part (its turn start would stop
    // every tween on the table).
    void SetState(GameState state) {
        Dealer& dealer = game->dealer();
        const bool ai = dealer.EnemyIsAI;
        dealer.EnemyIsAI = false;
        game->gameManager().SetGameState(state);
        dealer.EnemyIsAI = ai;
    }
    GameState State() const { return game->gameManager().gameState(); }

    int Played(const std::string& clip) const {
        return int(std::count(audio.played.begin(), audio.played.end(), clip));
    }

    float W() const { return engine->camera.HalfWidth(); }
    float H() const { return engine->camera.HalfHeight(); }

    TurnHint& turn() { return game->turnHint(); }
    Buttons_Manager_Playing& buttons() { return game->buttonsManagerPlaying(); }

    platform::EngineConfig config;
    platform::RecordingAudio audio;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<Game> game;
};
