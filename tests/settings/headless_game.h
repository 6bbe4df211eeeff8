#pragma once
// A whole game on the headless engine, stepped by hand at 1/60 s.
#include <functional>
#include <memory>

#include "app/game.h"
#include "platform/engine.h"

struct HeadlessGame {
    // `beforeGame` runs on the engine before the game is made (e.g. to fill the store).
    explicit HeadlessGame(int width = 1280, int height = 720, GameOptions options = {},
                          const std::function<void(platform::Engine&)>& beforeGame = {}) {
        config.screenWidth = width;
        config.screenHeight = height;
        config.seed = 7;
        engine = std::make_unique<platform::Engine>(config, audio);
        engine->log.SetEchoToStderr(false);
        if (beforeGame) beforeGame(*engine);
        game = std::make_unique<Game>(*engine, options);
    }

    // Advances the simulated clock by about `seconds`, one 1/60 s frame at a time.
    void RunFor(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) engine->Step(1 / 60.f);
    }

    platform::EngineConfig config;
    platform::RecordingAudio audio;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<Game> game;
};
