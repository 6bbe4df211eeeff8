#pragma once
// The shared headless game, made the way the settings tests make it: a screen of any size,
// seed 7, and a hook on the engine before the game reads the stored preferences.
#include <functional>

#include "support/headless_game.h"

struct HeadlessGame : support::HeadlessGame {
    // `beforeGame` runs on the engine before the game is made (e.g. to fill the store).
    explicit HeadlessGame(int width = 1280, int height = 720, GameOptions options = {},
                          const std::function<void(platform::Engine&)>& beforeGame = {})
        : support::HeadlessGame({.width = width,
                                 .height = height,
                                 .seed = 7,
                                 .options = options,
                                 .beforeGame = beforeGame}) {}
};
